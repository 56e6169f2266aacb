/*
 * The colour is worked out anew in each late update, so a count changed by another button shows
 * here without any notification.
 */
#include "menus/set_player_count_button.h"

#include "engine/core/log.h"
#include "engine/ui/graphic.h"

namespace game {

void SetPlayerCountButton::OnLateUpdate() {
    if (auto* image = GetComponent<engine::Image>()) {
        const bool chosen = PlayerCountManager::CurrentPlayerCount0To5() == static_cast<int>(playerCount);
        image->color = chosen ? chosenColor : normalColor;
    }
}

void SetPlayerCountButton::SetPlayersViaCountManager() {
    PlayerCountManager* manager = PlayerCountManager::Instance.Get();
    if (manager == nullptr) {
        engine::Log::Info("SetPlayerCountButton: no PlayerCountManager");
        return;
    }
    manager->SetPlayerCountEnum(playerCount);
    // The save call takes no count, so it has to follow the set call.
    manager->SavePlayerCountToPrefs();
}

} // namespace game
