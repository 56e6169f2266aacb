#pragma once

#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <string>
#include <vector>

namespace game {

class MenuCustomizeObject;
class MenuText;

// The one place that sets the menu's look: three colours and a font, pushed every frame onto every marked menu
// element (so that elements made later follow too) until it is switched off.
class MenuCustomizer : public engine::Component {
public:
    engine::Color primaryColor = engine::Color::White();
    engine::Color secondaryColor = engine::Color::White();
    engine::Color tertiaryColor = engine::Color::White();
    std::string textFont;

    void OnUpdate() override;

    void UpdateButtons();
    void DeactivateThis();

private:
    std::vector<engine::Ref<MenuCustomizeObject>> customizeObjects;
    std::vector<engine::Ref<MenuText>> menuTexts;
};

} // namespace game
