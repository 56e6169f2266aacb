/*
 * Describes the user-interface types to the registry: first the enums with a string for each
 * value, then the components with named fields and callable operations. Fields are given as member
 * pointers, so the registry reaches the members directly and no setter runs. Fields that several
 * components share come from the three template helpers, which are called once per concrete
 * component. The strings are independent of the C++ identifiers: renaming a member leaves its
 * registered name as it was, while changing a string changes the name that data has to use.
 */
#include "engine/ui/register_ui.h"

#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

// Adds what Button, Slider and InputField have in common, so a field added here reaches all three.
// The builder is taken by reference because the caller goes on to add its own fields to it.
template <typename T> void SelectableFields(ComponentBuilder<T>& builder) {
    // The word template is required because the builder's type depends on T. Naming the field type
    // lets a pointer to an inherited member convert to a pointer to a member of T.
    builder.template Field<bool>("interactable", &T::interactable)
        .template Field<SelectableTransition>("transition", &T::transition)
        .template Field<Ref<Graphic>>("targetGraphic", &T::targetGraphic)
        .template Field<Color>("normalColor", &T::normalColor)
        .template Field<Color>("highlightedColor", &T::highlightedColor)
        .template Field<Color>("pressedColor", &T::pressedColor)
        .template Field<Color>("disabledColor", &T::disabledColor)
        .template Field<float>("colorMultiplier", &T::colorMultiplier)
        .Operation("SetInteractable", static_cast<void (T::*)(bool)>(&T::SetInteractable));
}

// Shared by Image, RawImage and Text, each of which then adds its own fields to the same builder.
template <typename T> void GraphicFields(ComponentBuilder<T>& builder) {
    builder.template Field<Color>("color", &T::color).template Field<bool>("raycastTarget", &T::raycastTarget);
}

// Takes the builder by value, unlike the two helpers above, so that the temporary from
// registry.Component can be passed straight in. The layouts add nothing afterwards.
template <typename T> void LayoutFields(ComponentBuilder<T> builder) {
    // These are the public fields of LayoutGroup. They can be written without a notice, since
    // RebuildIfChanged compares them with the values used last; the ForceRebuild operation is for
    // callers that need the placement at once.
    builder.template Field<Vec4>("padding", &T::padding)
        .template Field<float>("spacing", &T::spacing)
        .template Field<TextAnchor>("childAlignment", &T::childAlignment)
        .template Field<bool>("childControlWidth", &T::childControlWidth)
        .template Field<bool>("childControlHeight", &T::childControlHeight)
        .template Field<bool>("childForceExpandWidth", &T::childForceExpandWidth)
        .template Field<bool>("childForceExpandHeight", &T::childForceExpandHeight)
        .template Field<bool>("reverseArrangement", &T::reverseArrangement)
        .Operation("ForceRebuild", static_cast<void (T::*)()>(&T::ForceRebuild));
}

} // namespace

void RegisterUi(Registry& registry) {
    // Each string is paired with its enumerator by value, not by position, so the order of a list
    // does not matter. A new enumerator has no registered name until it gets an entry here.
    registry.Enum<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                                         {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera},
                                                         {"WorldSpace", CanvasRenderMode::WorldSpace}});
    registry.Enum<CanvasScaleMode>("CanvasScaleMode", {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                                       {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    registry.Enum<ScreenMatchMode>("ScreenMatchMode", {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                                       {"Expand", ScreenMatchMode::Expand},
                                                       {"Shrink", ScreenMatchMode::Shrink}});
    registry.Enum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    registry.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                             {"Vertical", FillMethod::Vertical},
                                             {"Radial360", FillMethod::Radial360}});
    // The names come from a shared table, so a new anchor is named there and not in this function.
    registry.Enum<TextAnchor>("TextAnchor", kTextAnchorNames);
    registry.Enum<SelectableTransition>(
        "SelectableTransition", {{"None", SelectableTransition::None}, {"ColorTint", SelectableTransition::ColorTint}});
    registry.Enum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                       {"RightToLeft", SliderDirection::RightToLeft},
                                                       {"BottomToTop", SliderDirection::BottomToTop},
                                                       {"TopToBottom", SliderDirection::TopToBottom}});
    // ContentSizeFitter uses this enum for both of its axes.
    registry.Enum<FitMode>("FitMode",
                           {{"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}});

    // Only the five placement inputs are registered. Rotation and scale belong to the object's
    // Transform, and the caches stay private. Writing a field directly is enough, because Resolve
    // compares all five at the next query.
    registry.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
    registry.Component<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("renderMode", &Canvas::renderMode);
    registry.Component<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    registry.Component<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // No fields follow, so data can name this component but sets nothing on it.
    registry.Component<RectMask2D>("RectMask2D");

    // Kept in a variable because the helper needs an lvalue, and the chain of own fields then
    // continues on the same builder.
    auto image = registry.Component<Image>("Image");
    GraphicFields(image);
    // The sprite is registered through AssetField instead of Field, as is the texturePath of
    // RawImage below.
    image.AssetField("sprite", &Image::sprite)
        .Field("imageType", &Image::imageType)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("cornerRadius", &Image::cornerRadius);
    auto raw = registry.Component<RawImage>("RawImage");
    GraphicFields(raw);
    raw.AssetField("texturePath", &RawImage::texturePath).Field("uvRect", &RawImage::uvRect);
    auto text = registry.Component<Text>("Text");
    GraphicFields(text);
    // The text can be replaced in two ways: by writing this field or by calling the SetText
    // operation at the end of the chain.
    text.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bold", &Text::bold)
        .Field("richText", &Text::richText)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Field("maxSize", &Text::maxSize)
        .Field("lineSpacing", &Text::lineSpacing)
        .Operation("SetText", &Text::SetText);

    auto button = registry.Component<Button>("Button");
    SelectableFields(button);
    button.Field("onClick", &Button::onClick);
    auto slider = registry.Component<Slider>("Slider");
    SelectableFields(slider);
    // Raw fields: the range and the value may come in any order in scene data; the slider clamps on start.
    slider.Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("value", &Slider::value_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
    // The velocity and drag state are left out, being runtime state. An unset viewport falls back
    // to the RectTransform on the same object, while without content nothing scrolls. Each of the
    // two operations takes one axis, from 0 to 1, and values outside are clamped.
    registry.Component<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Operation("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition)
        .Operation("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
    auto field = registry.Component<InputField>("InputField");
    SelectableFields(field);
    field.Field("text", &InputField::text)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("selectAllOnFocus", &InputField::selectAllOnFocus)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("caretColor", &InputField::caretColor)
        .Field("selectionColor", &InputField::selectionColor)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Operation("ActivateInputField", &InputField::ActivateInputField)
        .Operation("DeactivateInputField", &InputField::DeactivateInputField)
        .Operation("SelectAll", &InputField::SelectAll);

    // The two concrete layouts are registered separately and LayoutGroup itself is not: it is
    // abstract, so no object of it can exist. The calls give both the same field names.
    LayoutFields(registry.Component<VerticalLayoutGroup>("VerticalLayoutGroup"));
    LayoutFields(registry.Component<HorizontalLayoutGroup>("HorizontalLayoutGroup"));
    // Both axes start as Unconstrained, so data has to name PreferredSize for each axis that
    // should follow the layout.
    registry.Component<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit)
        .Operation("Fit", &ContentSizeFitter::Fit);
}

} // namespace engine
