/*
 * Deactivates its object on start when myID exceeds the zero-based count: three players read 2, so
 * ID 3 goes.
 */
#include "core/disable_if_player_count_too_low.h"

#include "core/player_count_manager.h"
#include "engine/scene/object.h"

namespace game {

void DisableIfPlayerCountTooLow::OnStart() {
    if (PlayerCountManager::CurrentPlayerCount0To5() < myID) {
        GetObject().SetActive(false);
    }
}

} // namespace game
