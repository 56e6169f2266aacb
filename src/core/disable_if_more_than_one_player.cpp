/*
 * Deactivates its object on start for a zero-based count above 0; one player reads 0, two read 1.
 */
#include "core/disable_if_more_than_one_player.h"

#include "core/player_count_manager.h"
#include "engine/scene/object.h"

namespace game {

void DisableIfMoreThanOnePlayer::OnStart() {
    const int index = PlayerCountManager::CurrentPlayerCount0To5();
    if (index > 0) {
        GetObject().SetActive(false);
    }
}

} // namespace game
