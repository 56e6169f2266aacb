#include "menus/game_panel_button.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "platform/services.h"

namespace game {

void GamePanelButton::OnStart() {
    if (platform::Settings().GetInt(saveOpenClosedPrefName, 1) == 0) {
        OpenClosePanel();
    }
}

void GamePanelButton::OpenClosePanel() {
    engine::Object* panel = mySubPanel.Get();
    if (panel == nullptr) {
        return;
    }
    engine::Object* arrow = dropDownArrow.Get();
    const bool open = !panel->ActiveSelf();
    panel->SetActive(open);
    if (arrow != nullptr) {
        arrow->GetTransform().SetLocalEulerAngles(engine::Vec3{0.0f, 0.0f, open ? 0.0f : 90.0f});
    }
    platform::Settings().SetInt(saveOpenClosedPrefName, open ? 1 : 0);
    // The list below must close up or make room in this very frame, not at the next layout pass.
    GetWorld().GetSystem<engine::UiSystem>().RebuildLayouts();
}

} // namespace game
