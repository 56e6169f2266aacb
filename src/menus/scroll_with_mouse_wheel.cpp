/*
 * Turns wheel steps into a change of the scroll view's normalized position, once per update. The
 * distance is divided by the hidden part of the content, so a step moves equally far in short and
 * long lists.
 */
#include "menus/scroll_with_mouse_wheel.h"

#include "engine/input/input_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

#include <algorithm>

namespace game {

void ScrollWithMouseWheel::OnUpdate() {
    const engine::InputSystem& input = GetWorld().GetSystem<engine::InputSystem>();
    const float steps = input.MouseWheelSteps();
    auto* scroll = GetComponent<engine::ScrollRect>();
    const auto* view = GetComponent<engine::RectTransform>();
    const engine::RectTransform* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (steps == 0.0f || content == nullptr || view == nullptr || !scroll->vertical) {
        return;
    }
    if (!engine::RectangleContainsScreenPoint(*view, input.MousePosition())) {
        return;
    }
    const float travel = content->Size().y - view->Size().y;
    // Content that fits the view has nothing to scroll, and a travel of 0 would be a divisor
    // below.
    if (travel <= 0.0f) {
        return;
    }
    scroll->StopMovement();
    // Content 1000 high in a view of 600 has 400 of travel, so one step of 140 adds 0.35.
    const float position = scroll->VerticalNormalizedPosition() + steps * unitsPerStep / travel;
    scroll->SetVerticalNormalizedPosition(std::clamp(position, 0.0f, 1.0f));
}

} // namespace game
