/*
 * Deactivates its object on start when the zero-based count is odd: four players read 3, and 3 % 2
 * is 1.
 */
#include "core/disable_on_even_players.h"

#include "core/player_count_manager.h"
#include "engine/scene/object.h"

namespace game {

void DisableOnEvenPlayers::OnStart() {
    const int index = PlayerCountManager::CurrentPlayerCount0To5();
    if (index % 2 == 1) {
        GetObject().SetActive(false);
    }
}

} // namespace game
