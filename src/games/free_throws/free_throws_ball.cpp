/*
 * Runs the cycle of a free-throw ball: reset, aim, throw, and reset again on touching the ground.
 * The canBeThrown flag lets one throw through per reset, and the shared aiming functions do the
 * moving and shooting.
 */
#include "games/free_throws/free_throws_ball.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/free_throws/ball_aiming.h"
#include "input/player_joystick_control_handler.h"

namespace game {

void FreeThrows_Ball::OnStart() {
    if (!joystickControlHandler) {
        joystickControlHandler = GetComponent<PlayerJoystickControlHandler>();
    }
    // The body has to be found before the reset, which switches its physics off.
    myBody = GetComponent<engine::Rigidbody2D>();
    ResetPosition();
}

void FreeThrows_Ball::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.GetObject().tag == "Ground") {
        ResetPosition();
    }
}

void FreeThrows_Ball::MoveAimObjectWithJoystick() {
    ball_aiming::AimMarkerWithStick(aimObject.Get(), joystickControlHandler.Get(), GetTransform().Position(),
                                    GetTime().deltaTime);
}

void FreeThrows_Ball::ShootBallInAimDirection() {
    if (!canBeThrown) {
        return;
    }
    ball_aiming::ShootTowardsMarker(myBody.Get(), aimObject.Get(), GetTransform().Position(), shootPower);
    canBeThrown = false;
}

void FreeThrows_Ball::ResetPosition() {
    // The result is not needed: with no free marker the ball is made ready where it is.
    ball_aiming::TakeFreeSpawnPosition(GetWorld(), GetObject());
    if (engine::Rigidbody2D* body = myBody.Get()) {
        // Without simulation the ball hangs still until Shoot switches it on again.
        body->SetSimulated(false);
    }
    GetTransform().SetRotation(engine::Quat(1, 0, 0, 0));
    ball_aiming::ShowMarkerOnBall(aimObject.Get(), GetObject());
    canBeThrown = true;
}

} // namespace game
