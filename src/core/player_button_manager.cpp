/*
 * Switches the buttons in playerButtons together, skipping empty references; OnStart ends in the
 * locked state, so a StartGame call made before it is undone.
 */
#include "core/player_button_manager.h"

namespace game {

void PlayerButtonManager::OnStart() {
    StopGame();
}

void PlayerButtonManager::StartGame() {
    SetInteractable(true);
}

void PlayerButtonManager::StopGame() {
    SetInteractable(false);
}

void PlayerButtonManager::SetInteractable(bool interactable) {
    for (const engine::Ref<engine::Button>& button : playerButtons) {
        if (engine::Button* target = button.Get()) {
            target->interactable = interactable;
        }
    }
}

} // namespace game
