#include "games/tanks/tanks_tank_movement.h"

#include "engine/physics/collider3d.h"
#include "engine/physics/kinematic_move.h"
#include "engine/physics/physics3d_system.h"
#include "engine/physics/rigidbody3d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "input/joystick_steering.h"
#include "input/player_joystick_control_handler.h"
#include "input/ui_player_control_joystick.h"

#include <algorithm>
#include <cmath>

namespace game {

void Tanks_TankMovement::OnStart() {
    if (!joystickControlHandler) {
        joystickControlHandler = GetComponent<PlayerJoystickControlHandler>();
    }
    myBody = GetComponent<engine::Rigidbody>();
}

void Tanks_TankMovement::OnFixedUpdate() {
    if (!isMoving) {
        return;
    }
    if (PlayerJoystickControlHandler* handler = joystickControlHandler.Get()) {
        if (UIPlayerControlJoystick* joystick = handler->myJoystick.Get()) {
            inputDirection = SteeringFromJoystick(*joystick);
        }
    }

    engine::Rigidbody* body = myBody.Get();
    engine::Transform& transform = GetTransform();
    const engine::Quat current = body != nullptr ? body->Rotation() : transform.Rotation();
    const engine::Vec3 position = body != nullptr ? body->Position() : transform.Position();

    const engine::Quat turned = TurnTowardsSteering(current, inputDirection, rotationSpeed);

    currentSpeedVector = inputDirection;
    const float deflection = glm::length(inputDirection);
    const bool drives = deflection > kDriveThreshold;
    // Speeds are per step, not per second: the step length is fixed, so the scene tunes maxSpeed to it.
    const engine::Vec3 move = (current * engine::Vec3(0, 0, 1)) * deflection * maxSpeed;
    const engine::Vec3 destination = position + (drives ? ClearMove(position, current, move) : engine::Vec3(0));

    if (body != nullptr) {
        body->MoveRotation(turned);
        if (drives) {
            body->MovePosition(destination);
        }
        return;
    }
    transform.SetRotation(turned);
    if (drives) {
        transform.SetPosition(destination);
    }
}

void Tanks_TankMovement::StartMoving() {
    isMoving = true;
}

void Tanks_TankMovement::StopMoving() {
    isMoving = false;
}

void Tanks_TankMovement::SetInputDirection(engine::Vec3 dir) {
    inputDirection = dir;
}

void Tanks_TankMovement::SetCurrentSpeedVector(engine::Vec3 vec) {
    currentSpeedVector = vec;
}

engine::Vec3 Tanks_TankMovement::ClearMove(const engine::Vec3& position, const engine::Quat& rotation,
                                           const engine::Vec3& move) const {
    auto* physics = GetWorld().FindSystem<engine::Physics3DSystem>();
    const auto* hull = GetComponent<engine::BoxCollider>();
    if (physics == nullptr || hull == nullptr || hull->isTrigger) {
        return move;
    }
    const engine::Vec3 scale = GetTransform().LossyScale();
    const engine::Vec3 size = hull->size * scale;
    // The hull moves as an upright square footprint that does not turn with it, so turning on the spot next to a
    // wall never pushes a corner into it. Nine tenths of the hull's half diagonal keeps the corners close to walls
    // without poking far into them.
    const float reach = 0.9f * 0.5f * std::sqrt(size.x * size.x + size.z * size.z);
    engine::KinematicBox box;
    box.halfExtents = engine::Vec3(reach, std::max(size.y * 0.5f, 0.02f), reach);
    box.ignoreBelow = &GetTransform();
    const engine::Vec3 center = position + rotation * (hull->center * scale);
    return engine::MoveKinematicBox(*physics, center, move, box).position - center;
}

float Tanks_TankMovement::GetCurrentSpeed() const {
    return glm::length(currentSpeedVector);
}

} // namespace game
