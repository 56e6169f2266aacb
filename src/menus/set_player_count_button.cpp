#include "menus/set_player_count_button.h"

#include "engine/core/log.h"

namespace game {

void SetPlayerCountButton::SetPlayersViaCountManager() {
    PlayerCountManager* manager = PlayerCountManager::Instance.Get();
    if (manager == nullptr) {
        engine::Log::Info("SetPlayerCountButton: no PlayerCountManager");
        return;
    }
    manager->SetPlayerCountEnum(playerCount);
    manager->SavePlayerCountToPrefs();
}

} // namespace game
