#pragma once

#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
} // namespace engine

namespace game {

// Shows on a button's image whether the button can be pressed: it takes one colour while both the button and its
// covering group allow presses, and another colour otherwise.
class ButtonImageColor : public engine::Component {
public:
    engine::Ref<engine::Button> myButton;
    engine::Ref<engine::CanvasGroup> myCanvasGroup;
    engine::Color normalColor = engine::Color::White();
    engine::Color notInteractableColor{0.5f, 0.5f, 0.5f, 1.0f};

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::Image> myImage;
};

} // namespace game
