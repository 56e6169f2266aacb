/*
 * Slides a panel between the centre and a point one panel size away. MoveIn and MoveOut set both
 * ends and reset the progress, open or close the AnimationManager on the same object, then run
 * their event lists. OnUpdate advances the progress and places the panel.
 */
#include "menus/menu_panel_fly_in.h"

#include "core/animation_manager.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace game {

void MenuPanelFlyIn::OnStart() {
    Rect();
}

engine::RectTransform* MenuPanelFlyIn::Rect() {
    // Moves may be asked for before this panel's own start (by a first-start action), so the rectangle is also
    // looked up on demand.
    if (rectTransform.Get() == nullptr) {
        rectTransform = RefTo(GetObject().GetComponent<engine::RectTransform>());
    }
    return rectTransform.Get();
}

void MenuPanelFlyIn::OnUpdate() {
    // The last step may pass 1, which the clamp below absorbs. At speed 1.5 a move takes about
    // 0.67 seconds.
    if (doAnimate && positionT < 1.0f) {
        positionT += GetTime().deltaTime * speed;
    }
    engine::RectTransform* rect = Rect();
    if (rect == nullptr) {
        return;
    }
    const float u = std::clamp(positionT, 0.0f, 1.0f);
    // Smoothstep, with no slope at either end: u = 0.25 gives 0.1875 - 0.03125 = 0.15625, and u =
    // 0.5 gives 0.5.
    const float s = 3.0f * u * u - 2.0f * u * u * u;
    // Both ends are worked out anew each frame, so the panel follows a change of its size.
    const engine::Vec2 a = GetPosition(startPosition);
    const engine::Vec2 b = GetPosition(targetPosition);
    rect->anchoredPosition = a + (b - a) * s;
}

void MenuPanelFlyIn::MoveIn(Position fromPosition) {
    startPosition = fromPosition;
    targetPosition = Position::Center;
    positionT = 0;
    if (AnimationManager* panel = GetObject().GetComponent<AnimationManager>()) {
        panel->OpenPanel();
    }
    methodsOnMoveIn.Invoke();
}

void MenuPanelFlyIn::MoveOut(Position toPosition) {
    targetPosition = toPosition;
    positionT = 0;
    startPosition = Position::Center;
    if (AnimationManager* panel = GetObject().GetComponent<AnimationManager>()) {
        panel->ClosePanel();
    }
    methodsOnMoveOut.Invoke();
}

void MenuPanelFlyIn::MoveIn(int fromPosition) {
    MoveIn(static_cast<Position>(fromPosition));
}

void MenuPanelFlyIn::MoveOut(int toPosition) {
    MoveOut(static_cast<Position>(toPosition));
}

engine::Vec2 MenuPanelFlyIn::GetPosition(Position p) {
    const engine::RectTransform* rect = Rect();
    const engine::Vec2 size = rect != nullptr ? rect->Size() : engine::Vec2{0.0f, 0.0f};
    switch (p) {
    case Position::Up:
        return {0.0f, size.y};
    case Position::Down:
        return {0.0f, -size.y};
    case Position::Left:
        return {-size.x, 0.0f};
    case Position::Right:
        return {size.x, 0.0f};
    case Position::Center:
        break;
    }
    // The centre, and a number that matches no edge, gives no offset.
    return {0.0f, 0.0f};
}

} // namespace game
