/*
 * Takes the ball round a cycle of ready, putted, at rest and ready again, with canBeThrown as the
 * gate. A shot closes the gate and starts a routine that measures the speed once a frame; when the
 * ball has lain still long enough, ResetAim opens the gate again. Entering the goal trigger slowly
 * ends the cycle, as the object is destroyed.
 */
#include "games/minigolf/minigolf_ball.h"

#include "core/match_access.h"
#include "core/score_manager.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/free_throws/ball_aiming.h"
#include "input/player_joystick_control_handler.h"

namespace game {

void Minigolf_Ball::OnStart() {
    if (!joystickControlHandler) {
        joystickControlHandler = GetComponent<PlayerJoystickControlHandler>();
    }
    // The body must be found before ResetPosition, which switches its simulation off through this
    // reference.
    myBody = GetComponent<engine::Rigidbody2D>();
    ResetPosition();
}

void Minigolf_Ball::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.GetObject().tag != "Goal") {
        return;
    }
    const engine::Rigidbody2D* body = myBody.Get();
    const float speed = body != nullptr ? body->Speed() : 0.0f;
    // Without a body the speed counts as 0, so the ball is holed; at exactly 12 it rolls on.
    if (speed >= kMaxHoleSpeed) {
        return;
    }
    const auto* handler = GetComponent<PlayerJoystickControlHandler>();
    if (ScoreManager* ledger = Ledger()) {
        // Without a handler on this object the point goes to player ID 0.
        ledger->IncreasePlayerScore(handler != nullptr ? handler->myPlayerID : 0, 1);
    }
    // The marker belongs to the ball: it leaves the course with it.
    if (engine::Object* marker = aimObject.Get()) {
        marker->SetActive(false);
    }
    GetWorld().Destroy(GetObject());
    engine::Log::Info("Goal");
}

void Minigolf_Ball::MoveAimObjectWithJoystick() {
    ball_aiming::AimMarkerWithStick(aimObject.Get(), joystickControlHandler.Get(), GetTransform().Position(),
                                    GetTime().deltaTime);
}

void Minigolf_Ball::ShootBallInAimDirection() {
    if (!canBeThrown) {
        return;
    }
    ball_aiming::ShootTowardsMarker(myBody.Get(), aimObject.Get(), GetTransform().Position(), shootPower);
    // Closed until ResetAim runs, so a repeated call adds neither a second impulse nor a second
    // watch.
    canBeThrown = false;
    StartRoutine(WatchUntilAtRest());
}

void Minigolf_Ball::ResetPosition() {
    ball_aiming::TakeFreeSpawnPosition(GetWorld(), GetObject());
    if (engine::Rigidbody2D* body = myBody.Get()) {
        body->SetSimulated(false);
    }
    ResetAim();
}

void Minigolf_Ball::ResetAim() {
    ball_aiming::ShowMarkerOnBall(aimObject.Get(), GetObject());
    canBeThrown = true;
}

engine::Routine Minigolf_Ball::WatchUntilAtRest() {
    float atRest = 0;
    while (true) {
        co_await engine::EndOfFrame();
        const engine::Rigidbody2D* body = myBody.Get();
        const float speed = body != nullptr ? body->Speed() : 0.0f;
        if (speed > kRestSpeed) {
            // One faster frame discards the time gathered so far. At 0.25 seconds a frame, four
            // slow frames give 1.0, which is not yet above kRestSeconds; the fifth gives 1.25 and
            // ends the wait.
            atRest = 0;
            continue;
        }
        atRest += GetTime().deltaTime;
        if (atRest > kRestSeconds) {
            ResetAim();
            // The watch ends one frame after the marker came back.
            co_await engine::EndOfFrame();
            co_return;
        }
    }
}

} // namespace game
