#pragma once

#include "engine/core/math.h"
#include "engine/scene/handle.h"

namespace engine {

class Object;

/// Pointer id of the mouse; fingers use their SDL finger ids (0 and up).
inline constexpr int kMousePointerId = -1;

/// What a pointer hook learns about the pointer that caused it. Positions are in output pixels, y down.
struct PointerEventData {
    int pointerId = kMousePointerId; ///< -1 for the mouse, else the finger id.
    Vec2 position{0.0f, 0.0f};       ///< Current position on screen.
    Vec2 delta{0.0f, 0.0f};          ///< Movement since the previous event of this pointer.
    Vec2 pressPosition{0.0f, 0.0f};  ///< Where the pointer went down.
    int button = 0;                  ///< 0 left (and every finger), 1 right, 2 middle.
    int clickCount = 0;              ///< Clicks in quick succession on the same element, counted from 1.
    bool eligibleForClick = false;   ///< True between a press and its release while the press still counts as a click.
    bool dragging = false;           ///< True once the pointer moved beyond the drag threshold while pressed.
    Ref<Object> pointerPress;        ///< Element that received the press, if any.
    Ref<Object> pointerEnter;        ///< Element the pointer is over, if any.
    Ref<Object> pointerDrag;         ///< Element that receives the drags of this press, if any.
};

/// Marker for components whose object takes the pointer events aimed at its descendants: the event system sends an
/// event to the first object from the hit element up that carries a PointerHandler (buttons, sliders, input fields
/// and scroll views are ones; inherit it virtually), or to the hit element itself when none does. Every enabled
/// component of that object gets the event, so a game component next to a button needs no marker.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
};

/// Marker for components that take drags started on their descendants (scroll views, sliders); a press on a child
/// button then turns into a drag of the scroll view once the pointer moves beyond the drag threshold.
class DragHandler : public virtual PointerHandler {
public:
    /// The pressed pointer moved beyond the drag threshold; drags follow.
    virtual void OnBeginDrag(const PointerEventData& event) { (void)event; }
    /// The dragging pointer was released.
    virtual void OnEndDrag(const PointerEventData& event) { (void)event; }
};

} // namespace engine
