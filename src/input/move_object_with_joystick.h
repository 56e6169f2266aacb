#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "input/player_joystick_control_handler.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

// Moves a player piece by the direction of the player's joystick: along its own axes, or by the velocity of its 2D
// body. Scene data binds MoveByJoystickInput to the drag list and StopMovement to the release list. With
// followScreen a push on the stick moves the piece the same way on screen, whichever way the player's seat and the
// camera are turned.
class MoveObjectWithJoystick : public engine::Component {
public:
    float speed = 3.0f;
    engine::Ref<PlayerJoystickControlHandler> joystickControlHandler;
    bool usePhysicsBodyToMove = false;
    /// Take the stick's direction as the main camera shows it on screen instead of the stick's own frame.
    bool followScreen = false;

    void OnStart() override;

    void MoveByJoystickInput();
    void StopMovement();

private:
    engine::Ref<engine::Rigidbody2D> myBody;
};

} // namespace game
