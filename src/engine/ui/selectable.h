#pragma once

#include "engine/core/color.h"
#include "engine/input/pointer_event_data.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"

#include <vector>

namespace engine {

class Graphic;
class RectTransform;
class Registry;

/// How a selectable shows its state.
enum class SelectableTransition { None, ColorTint };
/// Visible state of a selectable.
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// Base of the interactive elements: an interactable flag (and-ed with the canvas groups above) and a colour tint of
/// its target graphic for the normal, highlighted (a pointer over it), pressed and disabled states.
class Selectable : public Component, public virtual PointerHandler {
public:
    bool interactable = true;                                          ///< False: looks disabled and ignores pointers.
    SelectableTransition transition = SelectableTransition::ColorTint; ///< Whether the state tints the graphic.
    Ref<Graphic> targetGraphic;                        ///< Tinted graphic; empty: the one on this object.
    Color normalColor = Color::White();                ///< Tint when idle.
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f}; ///< Tint while a pointer is over it.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};     ///< Tint while pressed.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};    ///< Tint when not interactable.
    float colorMultiplier = 1.0f;                      ///< Scales the tint colours.

    /// True when interactable, enabled, and no canvas group above forbids interaction.
    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    /// State shown now.
    SelectionState CurrentState() const;
    /// The graphic that gets the tint: targetGraphic, else the first graphic on this object.
    Graphic* TargetGraphic() const;
    /// Writes the tint of the current state onto the target graphic (the user-interface system calls it per draw).
    void ApplyTransition();
    /// Called when the event system makes this element the selected one (a press on it).
    virtual void OnSelect() {}
    /// Called when another element (or none) becomes selected.
    virtual void OnDeselect() {}

    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<int> hovering_;
    std::vector<int> pressing_;
};

/// A push button: onClick runs when a pointer is pressed and released on it while it is interactable.
class Button : public Selectable {
public:
    EventList onClick; ///< Run on every click.

    void OnPointerClick(const PointerEventData& event) override;
};

/// Direction in which a slider's value grows.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A bar between minValue and maxValue; its fill rectangle is stretched to the value, pointers set it when
/// interactable. Setting the range keeps the value inside it.
class Slider : public Selectable, public DragHandler {
public:
    Ref<RectTransform> fillRect;                              ///< Stretched from the start edge to the value.
    Ref<RectTransform> handleRect;                            ///< Placed at the value, optional.
    SliderDirection direction = SliderDirection::LeftToRight; ///< Growth direction.
    EventList onValueChanged;                                 ///< Run whenever the value changes.

    float Value() const { return value_; }
    /// Sets the value, held within the range (rounded for whole numbers); runs onValueChanged when it changed.
    void SetValue(float value);
    float MinValue() const { return minValue_; }
    void SetMinValue(float value);
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    /// Value as a fraction of the range, 0..1 (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    /// Places the fill and handle rectangles for the current value.
    void UpdateVisuals();
    /// The image of the fill rectangle, if any.
    Graphic* FillGraphic() const;

    void OnStart() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

private:
    friend void RegisterUi(Registry& registry);
    void SetFromPointer(Vec2 screenPoint);
    float Clamped(float value) const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
};

} // namespace engine
