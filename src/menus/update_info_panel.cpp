/*
 * A stored value of 0, or none, means the notice is still due, and the start then launches the
 * waiting coroutine.
 */
#include "menus/update_info_panel.h"

#include "core/animation_manager.h"
#include "engine/scene/object.h"
#include "platform/services.h"

namespace game {

void UpdateInfoPanel::OnStart() {
    if (platform::Settings().GetInt(settingsUpdateString, 0) == 0) {
        StartRoutine(WaitAndShowPanel());
    }
}

engine::Routine UpdateInfoPanel::WaitAndShowPanel() {
    co_await engine::WaitForSeconds(initialWaitingTime);
    AnimationManager* panel = GetObject().GetComponent<AnimationManager>();
    if (panel == nullptr || !panel->CanOpen()) {
        co_return; // nothing opened, so the notice stays unseen
    }
    panel->OpenPanel();
    // Stored only after the panel was told to open, so a failed attempt is repeated at the next
    // start.
    platform::Settings().SetInt(settingsUpdateString, 1);
}

} // namespace game
