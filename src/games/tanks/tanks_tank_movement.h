#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Rigidbody;
}

namespace game {

class PlayerJoystickControlHandler;

// Drives a tank on the arena floor: every physics step the body turns towards the steering direction and, past a
// small dead zone, drives forward in proportion to the deflection. The owner's joystick supplies the direction
// unless a bot has taken over; a push on the stick drives the tank the same way on screen, whichever way the
// player's seat and the camera are turned. Moves go through the physics layer's kinematic move, so tanks stop at
// (and slide along) walls, obstacles and each other, and tanks that start inside each other are pushed apart.
class Tanks_TankMovement : public engine::Component {
public:
    /// Deflection at or below this only turns the tank, so a resting thumb does not creep.
    static constexpr float kDriveThreshold = 0.2f;

    float maxSpeed = 5;
    float rotationSpeed = 5;
    engine::Ref<PlayerJoystickControlHandler> joystickControlHandler;
    bool isMoving = false;

    void OnStart() override;
    void OnFixedUpdate() override;

    void StartMoving();
    void StopMoving();
    void SetInputDirection(engine::Vec3 dir);
    void SetCurrentSpeedVector(engine::Vec3 vec);
    float GetCurrentSpeed() const;

    const engine::Vec3& InputDirection() const { return inputDirection; }
    const engine::Vec3& CurrentSpeedVector() const { return currentSpeedVector; }

private:
    /// Where the hull ends when it drives by move from position: stopped at and sliding along solid colliders.
    engine::Vec3 ClearMove(const engine::Vec3& position, const engine::Quat& rotation, const engine::Vec3& move) const;

    engine::Ref<engine::Rigidbody> myBody;
    engine::Vec3 currentSpeedVector{0, 0, 0};
    engine::Vec3 inputDirection{0, 0, 0};
};

} // namespace game
