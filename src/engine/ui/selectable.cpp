/*
 * Tracks which pointers hover over and press an interactive element, derives its visible state
 * from them, and turns pointer positions into slider values. The pointer hooks edit two lists of
 * pointer ids; the state is worked out from these on request and reaches the graphic through
 * ApplyTransition. After the start, slider changes run through SetValue, which clamps, moves the
 * rectangles and then notifies. Elements register with UiSystem while enabled, and that system
 * drives the hooks, the tints and the slider visuals.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && GroupsAllowInteraction(GetObject());
}

// Disabled wins over pressed, and pressed over highlighted. A pressed element stays Pressed when
// the pointer slides off it, because OnPointerExit leaves pressing_ alone.
SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (!pressing_.empty()) {
        return SelectionState::Pressed;
    }
    return hovering_.empty() ? SelectionState::Normal : SelectionState::Highlighted;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* target = targetGraphic.Get()) {
        return target;
    }
    return GetComponent<Graphic>();
}

void Selectable::ApplyTransition() {
    Graphic* graphic = TargetGraphic();
    if (graphic == nullptr) {
        return;
    }
    if (transition != SelectableTransition::ColorTint) {
        graphic->SetTransitionTint(Color::White());
        return;
    }
    Color tint = normalColor;
    switch (CurrentState()) {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        tint = highlightedColor;
        break;
    case SelectionState::Pressed:
        tint = pressedColor;
        break;
    case SelectionState::Disabled:
        tint = disabledColor;
        break;
    }
    // Each channel is capped at 1 after scaling: a multiplier of 2 takes 0.78 to 1.56 and so to 1,
    // and a disabled alpha of 0.5 to full opacity.
    const float m = colorMultiplier;
    graphic->SetTransitionTint({std::min(tint.r * m, 1.0f), std::min(tint.g * m, 1.0f), std::min(tint.b * m, 1.0f),
                                std::min(tint.a * m, 1.0f)});
}

void Selectable::OnPointerEnter(const PointerEventData& event) {
    if (std::find(hovering_.begin(), hovering_.end(), event.pointerId) == hovering_.end()) {
        hovering_.push_back(event.pointerId);
    }
}

void Selectable::OnPointerExit(const PointerEventData& event) {
    std::erase(hovering_, event.pointerId);
}

void Selectable::OnPointerDown(const PointerEventData& event) {
    if (IsInteractable() && std::find(pressing_.begin(), pressing_.end(), event.pointerId) == pressing_.end()) {
        pressing_.push_back(event.pointerId);
    }
}

// Unlike the press, the release is taken even when interaction was switched off in between, so the
// pointer id does not stay behind in pressing_.
void Selectable::OnPointerUp(const PointerEventData& event) {
    std::erase(pressing_, event.pointerId);
}

void Selectable::OnEnable() {
    GetWorld().GetSystem<UiSystem>().AddSelectable(*this);
}

void Selectable::OnDisable() {
    hovering_.clear();
    pressing_.clear();
    if (UiSystem* system = GetWorld().FindSystem<UiSystem>()) {
        system->RemoveSelectable(*this);
    }
    // Once removed from the system the element gets no more tints per draw, so a last one is
    // written here, after the lists were emptied.
    ApplyTransition();
}

void Selectable::OnDestroy() {
    if (UiSystem* system = GetWorld().FindSystem<UiSystem>()) {
        system->RemoveSelectable(*this);
    }
}

void Button::OnPointerClick(const PointerEventData& event) {
    (void)event;
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

// The ends may be given in reverse, and std::clamp needs low not above high. Whole numbers round
// halves away from zero, so 2.5 becomes 3.
float Slider::Clamped(float value) const {
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    float v = std::clamp(value, low, high);
    if (wholeNumbers_) {
        v = std::round(v);
    }
    return v;
}

void Slider::SetValue(float value) {
    const float v = Clamped(value);
    if (v == value_) {
        return;
    }
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke();
}

void Slider::SetMinValue(float value) {
    minValue_ = value;
    SetValue(value_);
    // SetValue returns early when the value still fits, yet its fraction moved: 5 in 0..10 is 0.5,
    // but in -10..10 it is 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    SetValue(value_);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    SetValue(value_);
}

float Slider::NormalizedValue() const {
    if (maxValue_ == minValue_) {
        return 0.0f;
    }
    // A reversed range works too, as the signs cancel: 7.5 from 10 to 0 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(std::lerp(minValue_, maxValue_, std::clamp(value, 0.f, 1.f)));
}

// Writes anchors only. At t = 0.3 a normal fill spans 0..0.3 and a reversed one 0.7..1; the handle
// has both anchors at 0.3 or 0.7, and the other axis is set to 0..1.
void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool horizontalBar = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontalBar ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 low{0.0f, 0.0f};
        Vec2 high{1.0f, 1.0f};
        if (reversed) {
            low[axis] = 1.0f - t;
        } else {
            high[axis] = t;
        }
        fill->anchorMin = low;
        fill->anchorMax = high;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 low{0.0f, 0.0f};
        Vec2 high{1.0f, 1.0f};
        low[axis] = high[axis] = reversed ? 1.0f - t : t;
        handle->anchorMin = low;
        handle->anchorMax = high;
    }
}

Graphic* Slider::FillGraphic() const {
    RectTransform* fill = fillRect.Get();
    return fill != nullptr ? fill->GetComponent<Graphic>() : nullptr;
}

void Slider::OnStart() {
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    const RectTransform* rect = GetComponent<RectTransform>();
    Vec2 local;
    if (rect == nullptr || !ScreenPointToLocalPointInRectangle(*rect, screenPoint, local)) {
        return;
    }
    const Rect r = rect->GetRect();
    const bool horizontalBar = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float extent = horizontalBar ? r.w : r.h;
    if (extent <= 0.0f) {
        return;
    }
    // With r.x = -100 and r.w = 200, local.x = -50 gives 0.25, or 0.75 right to left. Points past
    // the edges leave 0..1 and are clamped in SetNormalizedValue.
    float t = horizontalBar ? (local.x - r.x) / r.w : (local.y - r.y) / r.h;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) {
        SetFromPointer(event.position);
    }
}

void Slider::OnDrag(const PointerEventData& event) {
    if (IsInteractable()) {
        SetFromPointer(event.position);
    }
}

} // namespace engine
