#include "core/play_button.h"

#include "core/win_condition_manager.h"
#include "engine/scene/world.h"

namespace game {

void PlayButton::StartGameViaConditionManager() {
    if (WinConditionManager* judge = GetWorld().FindFirst<WinConditionManager>()) {
        judge->StartGame();
    }
}

} // namespace game
