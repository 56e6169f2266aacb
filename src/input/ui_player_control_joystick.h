#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "input/player_joystick_control_handler.h"

namespace engine {
class Button;
class Image;
} // namespace engine

namespace game {

// A player's on-screen joystick: a background with a knob as its first child. A finger dragging on it sets a
// direction of length at most 1 and moves the knob to show it; the player's handler runs its drag list every frame
// while the stick is held.
class UIPlayerControlJoystick : public engine::Component {
public:
    int playerID = 0;
    int controlID = 0;
    engine::Ref<PlayerJoystickControlHandler> myControlHandler;
    engine::Vec3 inputVector{0.0f, 0.0f, 0.0f};
    float xOffset = 0.0f;
    float yOffset = 0.0f;

    void OnStart() override;
    void OnUpdate() override;
    void OnPointerEnter(const engine::PointerEventData& event) override;
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnDrag(const engine::PointerEventData& event) override;
    void OnPointerExit(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

    /// True when the joystick would pass events on now: interactable and started.
    bool AcceptsInput() const;
    /// True while the stick is held (the drag list runs every frame).
    bool IsBeingMoved() const { return isBeingMoved; }

private:
    void UpdateInputFromScreenPoint(engine::Vec2 screenPoint);
    void EndHold();

    engine::Ref<engine::Button> myButton;
    bool hasMoved = false;
    engine::Ref<engine::Image> backgroundImg;
    engine::Ref<engine::Image> joystickImg;
    bool isBeingMoved = false;
};

} // namespace game
