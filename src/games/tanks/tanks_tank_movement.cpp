#include "games/tanks/tanks_tank_movement.h"

#include "engine/physics/collider3d.h"
#include "engine/physics/physics3d_system.h"
#include "engine/physics/rigidbody3d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "input/player_joystick_control_handler.h"
#include "input/ui_player_control_joystick.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
// Gap kept between the hull and what it drives against, so that the next sweep does not start inside it.
constexpr float kSkin = 0.02f;

} // namespace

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
            inputDirection = joystick->inputVector;
        }
    }

    engine::Rigidbody* body = myBody.Get();
    engine::Transform& transform = GetTransform();
    const engine::Quat current = body != nullptr ? body->Rotation() : transform.Rotation();
    const engine::Vec3 position = body != nullptr ? body->Position() : transform.Position();

    const float heading = std::atan2(inputDirection.x, inputDirection.y) * kRadiansToDegrees;
    const engine::Quat turned =
        engine::RotateTowards(current, engine::AngleAxis(heading, engine::Vec3(0, 1, 0)), rotationSpeed);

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

float Tanks_TankMovement::FreeDistance(const engine::Vec3& position, const engine::Quat& rotation,
                                       const engine::Vec3& direction, float distance, engine::Vec3* normal) const {
    auto* physics = GetWorld().FindSystem<engine::Physics3DSystem>();
    const auto* hull = GetComponent<engine::BoxCollider>();
    if (physics == nullptr || hull == nullptr || hull->isTrigger || distance <= 0) {
        return distance;
    }
    const engine::Vec3 scale = GetTransform().LossyScale();
    const engine::Vec3 size = hull->size * scale;
    // The sweep uses an upright square footprint that does not turn with the hull, so turning on the spot next to a
    // wall can never push a corner into it (a swept box that starts inside a wall would pass through it). Nine
    // tenths of the hull's half diagonal keeps the corners close to walls without poking far into them.
    const float reach = 0.9f * 0.5f * std::sqrt(size.x * size.x + size.z * size.z);
    const engine::Vec3 halfExtents(reach - kSkin, std::max(size.y * 0.5f - kSkin, 0.01f), reach - kSkin);
    const engine::Vec3 center = position + rotation * (hull->center * scale);
    float free = distance;
    for (const engine::RaycastHit& hit :
         physics->BoxCastAll(center, halfExtents, direction, engine::Quat(1, 0, 0, 0), distance + kSkin)) {
        // Trigger areas (shells, power-ups) never block, nor does the own body; something the hull already
        // overlaps is left to be driven out of.
        if (hit.collider->isTrigger || hit.collider->GetTransform().IsChildOf(GetTransform()) || hit.distance <= 0) {
            continue;
        }
        if (hit.GetRigidbody() != nullptr && hit.GetRigidbody() == myBody.Get()) {
            continue;
        }
        if (hit.distance - kSkin < free) {
            free = std::max(0.0f, hit.distance - kSkin);
            if (normal != nullptr) {
                *normal = hit.normal;
            }
        }
    }
    return free;
}

engine::Vec3 Tanks_TankMovement::ClearMove(const engine::Vec3& position, const engine::Quat& rotation,
                                           const engine::Vec3& move) const {
    const float length = glm::length(move);
    if (length <= 1e-6f) {
        return move;
    }
    const engine::Vec3 direction = move / length;
    engine::Vec3 normal(0, 0, 0);
    const float free = FreeDistance(position, rotation, direction, length, &normal);
    engine::Vec3 made = direction * free;
    if (free >= length) {
        return made;
    }
    // Slide along the surface met with what is left of the move, staying on the floor.
    normal.y = 0;
    const float normalLength = glm::length(normal);
    if (normalLength <= 1e-6f) {
        return made;
    }
    normal /= normalLength;
    engine::Vec3 rest = direction * (length - free);
    rest -= normal * glm::dot(rest, normal);
    const float restLength = glm::length(rest);
    if (restLength > 1e-6f) {
        made += rest / restLength * FreeDistance(position + made, rotation, rest / restLength, restLength, nullptr);
    }
    return made;
}

float Tanks_TankMovement::GetCurrentSpeed() const {
    return glm::length(currentSpeedVector);
}

} // namespace game
