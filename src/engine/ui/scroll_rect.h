#pragma once

#include "engine/core/math.h"
#include "engine/input/pointer_event_data.h"
#include "engine/render/render_types.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"

namespace engine {

class RectTransform;

/// A scroll view: dragging moves the content inside the viewport, held so that no empty space shows, and on release
/// the content glides on and slows down. Normalised positions run 0..1 (vertical 1 at the top, horizontal 0 left).
class ScrollRect : public Component, public DragHandler {
public:
    Ref<RectTransform> content;      ///< The moved rectangle (usually a child of the viewport).
    Ref<RectTransform> viewport;     ///< The visible window; empty: this object's rectangle.
    bool horizontal = true;          ///< Allow horizontal movement.
    bool vertical = true;            ///< Allow vertical movement.
    bool inertia = true;             ///< Keep gliding after release.
    float decelerationRate = 0.135f; ///< Fraction of the speed left after one second of gliding.
    EventList onValueChanged;        ///< Run whenever the content moved.

    /// Normalised position on both axes.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    /// Current glide speed in viewport units per second.
    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0.0f, 0.0f}; }
    /// True while a pointer drags the content.
    bool IsDragging() const { return dragging_; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void OnUpdate() override;

private:
    RectTransform* Viewport() const;
    /// Content bounds in viewport coordinates.
    bool Bounds(Rect& view, Rect& contentBounds) const;
    /// Moves the content by delta (viewport units) and keeps it inside; returns the movement actually made.
    Vec2 MoveContent(Vec2 delta);
    Vec2 ViewToContentParent(Vec2 delta) const;

    Vec2 velocity_{0.0f, 0.0f};
    Vec2 dragMoved_{0.0f, 0.0f};
    bool dragging_ = false;
    int dragPointer_ = 0;
};

} // namespace engine
