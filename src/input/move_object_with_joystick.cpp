/*
 * Moves an object by its joystick's current vector, either as a velocity on a 2D body or as a
 * translation. OnStart resolves the references that the later calls rely on, and a velocity set by
 * MoveByJoystickInput is cleared by StopMovement.
 */
#include "input/move_object_with_joystick.h"

#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "input/ui_player_control_joystick.h"

namespace game {

void MoveObjectWithJoystick::OnStart() {
    // The object's own handler is only a fallback, so a reference that is already set wins.
    if (joystickControlHandler.Get() == nullptr) {
        if (auto* own = GetComponent<PlayerJoystickControlHandler>()) {
            joystickControlHandler = own->RefTo(own);
        }
    }
    if (usePhysicsBodyToMove) {
        if (auto* body = GetComponent<engine::Rigidbody2D>()) {
            myBody = body->RefTo(body);
        }
    }
}

void MoveObjectWithJoystick::MoveByJoystickInput() {
    const PlayerJoystickControlHandler* handler = joystickControlHandler.Get();
    const UIPlayerControlJoystick* joystick = handler != nullptr ? handler->myJoystick.Get() : nullptr;
    if (joystick == nullptr) {
        return;
    }
    engine::Vec3 direction = joystick->inputVector;
    if (followScreen) {
        engine::Vec3 onScreen{0, 0, 0};
        // If no screen direction is available the push counts as zero, which also stops a moving
        // body.
        direction = joystick->ScreenDirectionInWorld(onScreen) ? onScreen : engine::Vec3(0, 0, 0);
    }
    if (usePhysicsBodyToMove) {
        if (engine::Rigidbody2D* body = myBody.Get()) {
            body->SetVelocity(engine::Vec2(direction.x, direction.y) * speed);
        }
        return;
    }
    // Each call moves one frame's share, so two calls in a frame would double the distance.
    GetTransform().Translate(direction * speed * GetTime().deltaTime);
}

void MoveObjectWithJoystick::StopMovement() {
    if (!usePhysicsBodyToMove) {
        return;
    }
    if (engine::Rigidbody2D* body = myBody.Get()) {
        body->SetVelocity(engine::Vec2(0.0f, 0.0f));
    }
}

} // namespace game
