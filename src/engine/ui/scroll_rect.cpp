/*
 * Scrolls a content rectangle behind a viewport by changing the content's anchoredPosition. Drags
 * pass through OnDrag to MoveContent, which limits them and returns what was applied. OnUpdate
 * turns that movement into a velocity while the drag lasts and afterwards spends it through
 * MoveContent as a glide. The normalized setters measure with the same Bounds but write the
 * position themselves. Distances are in the viewport's local units until ViewToContentParent
 * converts them.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bounds of rect's own rectangle in the local coordinates of space.
Rect BoundsIn(const RectTransform& rect, const RectTransform& space) {
    // Goes from rect's units to pixels and back into space's units, which takes in any scale or
    // rotation between the two.
    const Affine2D toSpace = space.LocalToScreen().Inverse() * rect.LocalToScreen();
    const Rect r = rect.GetRect();
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    Vec2 low = toSpace.Apply(corners[0]);
    Vec2 high = low;
    for (const Vec2& c : corners) {
        const Vec2 p = toSpace.Apply(c);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

} // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* view = viewport.Get()) {
        return view;
    }
    return GetComponent<RectTransform>();
}

// On false neither output is written, so callers must return before using them.
bool ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    const RectTransform* viewRect = Viewport();
    const RectTransform* moved = content.Get();
    if (viewRect == nullptr || moved == nullptr) {
        return false;
    }
    view = viewRect->GetRect();
    contentBounds = BoundsIn(*moved, *viewRect);
    return true;
}

Vec2 ScrollRect::ViewToContentParent(Vec2 delta) const {
    const RectTransform* view = Viewport();
    const RectTransform* moved = content.Get();
    // Content must be set here; callers make sure through Bounds. The conversion is needed because
    // anchoredPosition is measured in the units of the content's parent, which need not be the
    // viewport.
    const Transform* parent = moved->GetTransform().Parent();
    const RectTransform* parentRect = parent != nullptr ? parent->GetObject().GetComponent<RectTransform>() : nullptr;
    if (parentRect == nullptr || parentRect == view) {
        return delta;
    }
    const Affine2D toParent = parentRect->LocalToScreen().Inverse() * view->LocalToScreen();
    return toParent.ApplyVector(delta);
}

Vec2 ScrollRect::MoveContent(Vec2 delta) {
    Rect view;
    Rect bounds;
    if (!Bounds(view, bounds)) {
        return {0.0f, 0.0f};
    }
    if (!horizontal) {
        delta.x = 0.0f;
    }
    if (!vertical) {
        delta.y = 0.0f;
    }
    // Clamped movement: the content always covers the viewport; content smaller than the viewport keeps to its
    // top (vertical) or left (horizontal) edge.
    auto clampAxis = [](float low, float size, float viewLow, float viewSize, float move, bool keepHigh) {
        // Example: a view from 0 to 200 and content from -100 to 400 allow moves from -200 to 100,
        // so a move of 150 becomes 100. As size is at least viewSize, minMove never exceeds
        // maxMove, which std::clamp requires.
        const float minMove = size >= viewSize ? (viewLow + viewSize) - (low + size) : 0.0f;
        const float maxMove = size >= viewSize ? viewLow - low : 0.0f;
        if (size < viewSize) {
            return keepHigh ? (viewLow + viewSize) - (low + size) : viewLow - low;
        }
        return std::clamp(move, minMove, maxMove);
    };
    const Vec2 allowed{clampAxis(bounds.x, bounds.w, view.x, view.w, delta.x, false),
                       clampAxis(bounds.y, bounds.h, view.y, view.h, delta.y, true)};
    // Zeroing delta above is not enough: the clamp can return a correction of its own, which must
    // not move a disabled axis.
    const Vec2 applied{horizontal ? allowed.x : 0.0f, vertical ? allowed.y : 0.0f};
    if (applied != Vec2(0.0f, 0.0f)) {
        content->anchoredPosition += ViewToContentParent(applied);
        onValueChanged.Invoke();
    }
    return applied;
}

Vec2 ScrollRect::NormalizedPosition() const {
    Rect view;
    Rect bounds;
    if (!Bounds(view, bounds)) {
        return {0.0f, 0.0f};
    }
    auto axis = [](float low, float size, float viewLow, float viewSize) {
        const float hidden = size - viewSize;
        if (hidden <= 0.0f) {
            return viewLow > low ? 1.0f : 0.0f;
        }
        // 0 shows the left or bottom end, 1 the right or top. Content 500 high, starting 300 below
        // the bottom of a 200 high view, gives 300 / 300 = 1.
        return (viewLow - low) / hidden;
    };
    return {axis(bounds.x, bounds.w, view.x, view.w), axis(bounds.y, bounds.h, view.y, view.h)};
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    Rect view;
    Rect bounds;
    if (!Bounds(view, bounds) || content.Get() == nullptr) {
        return;
    }
    Vec2 delta{0.0f, 0.0f};
    const float hiddenX = bounds.w - view.w;
    const float hiddenY = bounds.h - view.h;
    if (hiddenX > 0.0f) {
        // Solves the NormalizedPosition formula for the content's low edge and moves by the
        // difference. The horizontal and vertical switches are not consulted here.
        delta.x = (view.x - std::clamp(value.x, 0.0f, 1.0f) * hiddenX) - bounds.x;
    }
    if (hiddenY > 0.0f) {
        delta.y = (view.y - std::clamp(value.y, 0.0f, 1.0f) * hiddenY) - bounds.y;
    }
    if (delta != Vec2(0.0f, 0.0f)) {
        content->anchoredPosition += ViewToContentParent(delta);
        onValueChanged.Invoke();
    }
    // Stops a running glide, which would otherwise carry the content away from the new position.
    velocity_ = {0.0f, 0.0f};
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({HorizontalNormalizedPosition(), value});
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, VerticalNormalizedPosition()});
}

void ScrollRect::OnPointerDown(const PointerEventData& event) {
    (void)event;
    velocity_ = {0.0f, 0.0f};
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    dragging_ = true;
    dragPointer_ = event.pointerId;
    velocity_ = {0.0f, 0.0f};
    dragMoved_ = {0.0f, 0.0f};
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    const RectTransform* view = Viewport();
    // A second pointer is ignored while another one holds the drag.
    if (view == nullptr || (dragging_ && event.pointerId != dragPointer_)) {
        return;
    }
    if (!dragging_) {
        dragging_ = true;
        dragPointer_ = event.pointerId;
    }
    // A vector transform leaves out the translation. At canvas scale 2 without rotation, 10 pixels
    // down becomes 5 units down, which is -5 in y.
    const Vec2 local = view->LocalToScreen().Inverse().ApplyVector(event.delta);
    // Adds up the applied movement, not the requested one, so pushing against an edge builds no
    // speed.
    dragMoved_ += MoveContent(local);
}

void ScrollRect::OnEndDrag(const PointerEventData& event) {
    if (event.pointerId == dragPointer_) {
        dragging_ = false;
    }
}

void ScrollRect::OnPointerUp(const PointerEventData& event) {
    if (event.pointerId == dragPointer_) {
        dragging_ = false;
    }
}

void ScrollRect::OnUpdate() {
    // Unscaled time keeps scrolling independent of the game's time scale.
    const float dt = GetTime().unscaledDeltaTime;
    if (dt <= 0.0f) {
        return;
    }
    if (dragging_) {
        // The glide speed follows the recent drag speed smoothly, so a flick that stops before release stops.
        const Vec2 dragVelocity = dragMoved_ / dt;
        // The weight grows with the frame time: 0.2 at 0.02 seconds, and from 0.1 seconds on the
        // new speed replaces the old.
        velocity_ = glm::mix(velocity_, dragVelocity, std::min(1.0f, dt * 10.0f));
        dragMoved_ = {0.0f, 0.0f};
        return;
    }
    if (!inertia || velocity_ == Vec2(0.0f, 0.0f)) {
        velocity_ = {0.0f, 0.0f};
        return;
    }
    // The rate is the share of speed left after one second, whatever the frame rate: 0.25 leaves
    // half after 0.5 seconds. A rate of 1 never slows, 0 stops at once.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // The decay alone would never reach zero, so the glide ends below one unit per second.
    if (glm::length(velocity_) < 1.0f) {
        velocity_ = {0.0f, 0.0f};
        return;
    }
    const Vec2 wanted = velocity_ * dt;
    const Vec2 moved = MoveContent(wanted);
    // Hitting an edge ends the glide on that axis.
    if (std::abs(moved.x - wanted.x) > 1e-4f) {
        velocity_.x = 0.0f;
    }
    if (std::abs(moved.y - wanted.y) > 1e-4f) {
        velocity_.y = 0.0f;
    }
}

} // namespace engine
