#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Rigidbody;
}

namespace game {

class PlayerJoystickControlHandler;

// Flies a plane over the arena at one fixed speed: every physics step the plane turns towards the steering direction
// and, past a small dead zone, flies maxSpeed forward; the stick's deflection only picks the heading. The owner's
// joystick supplies the direction, read in screen terms as for tanks, unless a bot has taken over; an untouched
// stick holds the plane's course. Planes fly through each other; touching the arena's deadly border (tag
// "DeathTrigger") takes the whole health at once.
class Dogfight_PlayerMovement : public engine::Component {
public:
    /// Deflection at or below this only turns the plane, so a resting thumb holds it in place while it turns.
    static constexpr float kFlyThreshold = 0.2f;

    float maxSpeed = 1;
    float rotationSpeed = 5;
    engine::Ref<PlayerJoystickControlHandler> joystickControlHandler;
    bool isMoving = true;
    engine::Vec3 currentSpeedVector{0, 0, 0};
    /// Declared for scene data; flying does not read it.
    engine::Vec3 upVector{0, 0, 0};

    void OnStart() override;
    void OnFixedUpdate() override;
    void OnTriggerEnter(engine::Collider3D& other) override;

    void StartMoving();
    void SetInputDirection(engine::Vec3 dir);
    void SetCurrentSpeedVector(engine::Vec3 vec);
    float GetCurrentSpeed() const;

    const engine::Vec3& InputDirection() const { return inputDirection; }

private:
    void ReadJoystick();

    engine::Ref<engine::Rigidbody> myBody;
    engine::Vec3 inputDirection{0, 0, 0};
};

} // namespace game
