#include "core/play_button.h"

#include "core/animation_manager.h"
#include "core/win_condition_manager.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace game {

void PlayButton::StartGameViaConditionManager() {
    const engine::Object* countdown = countdownTemplate.Get();
    if (countdown == nullptr) {
        if (WinConditionManager* judge = GetWorld().FindFirst<WinConditionManager>()) {
            judge->StartGame();
        }
        return;
    }
    if (counting_) {
        return;
    }
    counting_ = true;
    // The panel goes at once and lets every pointer through while it fades, so that a finger put on a control right
    // after Play holds that control, and the players can hold theirs during the count.
    if (AnimationManager* panel = GetObject().GetComponentInParent<AnimationManager>()) {
        panel->ClosePanel();
        if (auto* group = panel->GetComponent<engine::CanvasGroup>()) {
            group->blocksRaycasts = false;
        }
    }
    const auto* canvas = GetObject().GetComponentInParent<engine::Canvas>();
    engine::Transform* under = canvas != nullptr ? &canvas->GetObject().GetTransform() : nullptr;
    GetWorld().Clone(*countdown, under);
}

} // namespace game
