#pragma once

#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

// Marks a menu element for the menu's colour scheme: which of its images take the primary, secondary and tertiary
// colour, and which texts the secondary one.
class MenuCustomizeObject : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> primaryObjects;
    std::vector<engine::Ref<engine::Image>> secondaryObjects;
    std::vector<engine::Ref<engine::Image>> tertiaryObjects;
    std::vector<engine::Ref<engine::Text>> secondaryTexts;

    void UpdateColors(engine::Color primColor, engine::Color secColor, engine::Color tertColor);
};

} // namespace game
