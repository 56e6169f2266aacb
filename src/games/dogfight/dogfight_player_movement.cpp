/*
 * Turns a plane's steering input into motion once per physics step. OnFixedUpdate lets
 * ReadJoystick refresh inputDirection, then turns and advances the rigidbody or, without one, the
 * transform. With no joystick, inputDirection stays as SetInputDirection left it, which is how a
 * bot steers.
 */
#include "games/dogfight/dogfight_player_movement.h"

#include "core/player_health.h"
#include "engine/physics/collider3d.h"
#include "engine/physics/rigidbody3d.h"
#include "engine/scene/object.h"
#include "input/joystick_steering.h"
#include "input/player_joystick_control_handler.h"
#include "input/ui_player_control_joystick.h"

namespace game {

void Dogfight_PlayerMovement::OnStart() {
    // A handler assigned beforehand wins; only an empty reference falls back to the one on the
    // same object.
    if (!joystickControlHandler) {
        joystickControlHandler = GetComponent<PlayerJoystickControlHandler>();
    }
    myBody = GetComponent<engine::Rigidbody>();
}

void Dogfight_PlayerMovement::ReadJoystick() {
    const PlayerJoystickControlHandler* handler = joystickControlHandler.Get();
    const UIPlayerControlJoystick* joystick = handler != nullptr ? handler->myJoystick.Get() : nullptr;
    if (joystick == nullptr) {
        return; // the bot sets the input itself
    }
    if (joystick->inputVector != engine::Vec3(0, 0, 0)) {
        inputDirection = SteeringFromJoystick(*joystick);
        return;
    }
    // A stick never touched holds the course the plane has.
    const engine::Vec3 forward = GetTransform().Forward();
    // World x and z become x and y of the steering input. In level flight this has length 1, so it
    // also passes kFlyThreshold and the plane keeps flying.
    inputDirection = engine::Vec3(forward.x, forward.z, 0);
}

void Dogfight_PlayerMovement::OnFixedUpdate() {
    if (!isMoving) {
        return;
    }
    ReadJoystick();

    engine::Rigidbody* body = myBody.Get();
    engine::Transform& transform = GetTransform();
    const engine::Quat current = body != nullptr ? body->Rotation() : transform.Rotation();
    const engine::Vec3 position = body != nullptr ? body->Position() : transform.Position();
    // The move below uses current, not turned, so a turn changes the flight path only from the
    // next step on.
    const engine::Quat turned = TurnTowardsSteering(current, inputDirection, rotationSpeed);

    // This is the steering input, not the distance flown: an input of length 0.5 reads as 0.5 in
    // GetCurrentSpeed while the plane still covers the full maxSpeed.
    currentSpeedVector = inputDirection;
    const bool flies = glm::length(inputDirection) > kFlyThreshold;
    // Speeds are per step, not per second: the step length is fixed, so the scene tunes maxSpeed to it.
    const engine::Vec3 destination = position + (current * engine::Vec3(0, 0, 1)) * maxSpeed;

    if (body != nullptr) {
        body->MoveRotation(turned);
        if (flies) {
            body->MovePosition(destination);
        }
        return;
    }
    transform.SetRotation(turned);
    if (flies) {
        transform.SetPosition(destination);
    }
}

void Dogfight_PlayerMovement::OnTriggerEnter(engine::Collider3D& other) {
    if (other.GetObject().tag != "DeathTrigger") {
        return;
    }
    // Taking the whole health leaves zero whatever it was, and zero switches the plane off.
    if (PlayerHealth* health = GetComponent<PlayerHealth>()) {
        health->TakeDamage(health->health);
    }
}

void Dogfight_PlayerMovement::StartMoving() {
    isMoving = true;
}

void Dogfight_PlayerMovement::SetInputDirection(engine::Vec3 dir) {
    inputDirection = dir;
}

void Dogfight_PlayerMovement::SetCurrentSpeedVector(engine::Vec3 vec) {
    currentSpeedVector = vec;
}

float Dogfight_PlayerMovement::GetCurrentSpeed() const {
    return glm::length(currentSpeedVector);
}

} // namespace game
