/*
 * Fetches one player colour and applies it to whichever slider, button or image the object
 * carries.
 */
#include "core/ui_apply_player_color.h"

#include "core/color_manager.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace game {

void UIApplyPlayerColor::OnStart() {
    const engine::Color color = ColorManager::PlayerColor(myPlayerID);
    if (const auto* slider = GetComponent<engine::Slider>()) {
        // The target graphic can be something other than an Image; the cast then gives null and
        // nothing is painted.
        if (auto* image = dynamic_cast<engine::Image*>(slider->TargetGraphic())) {
            image->color = color;
        }
    }
    if (const auto* button = GetComponent<engine::Button>()) {
        if (auto* image = dynamic_cast<engine::Image*>(button->TargetGraphic())) {
            image->color = color;
        }
    }
    // The checks are independent, so an object with a button and its own image gets both coloured.
    if (auto* image = GetComponent<engine::Image>()) {
        image->color = color;
    }
}

} // namespace game
