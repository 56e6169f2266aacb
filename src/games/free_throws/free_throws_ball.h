#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class PlayerJoystickControlHandler;

// A free-throw ball: it hangs still on a free spawn marker with its aim marker on it; the player drags the marker
// around it with his joystick and releases to throw. Once thrown it flies under gravity until it touches the ground,
// which puts it back on a free spawn marker, ready for the next throw.
class FreeThrows_Ball : public engine::Component {
public:
    engine::Ref<PlayerJoystickControlHandler> joystickControlHandler;
    engine::Ref<engine::Object> aimObject;
    float shootPower = 100;
    bool canBeThrown = true;

    void OnStart() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    /// One frame of aiming: the marker follows the stick, never more than 2 units from the ball.
    void MoveAimObjectWithJoystick();
    /// Throws the ball towards the marker with an impulse of the offset x shootPower; only while it is ready.
    void ShootBallInAimDirection();
    /// Puts the ball on a free spawn marker, hanging still and upright, with its marker shown on it.
    void ResetPosition();

private:
    engine::Ref<engine::Rigidbody2D> myBody;
};

} // namespace game
