/*
 * Remembers where the ball and footballers stand on start and returns them there after a goal.
 * AfterGoal raises waiting_ and starts a timed routine, which ends in KickOffNow; that lowers the
 * flag again once everything is back in place. SixFootball_Goal reads the flag, so a ball rolling
 * in the net during the pause is not counted twice.
 */
#include "games/six_football/six_football_kick_off.h"

#include "engine/core/random.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"

#include <cmath>

namespace game {

void SixFootball_KickOff::OnStart() {
    spots_.clear();
    auto remember = [this](const engine::Ref<engine::Object>& ref) {
        if (engine::Object* object = ref.Get()) {
            // Empty references get no spot, so later steps work only on objects that existed on
            // start.
            spots_.push_back(Spot{ref, object->GetTransform().Position()});
        }
    };
    remember(ball);
    for (const auto& player : players) {
        remember(player);
    }
    if (engine::Object* sign = goalSign.Get()) {
        sign->SetActive(false);
    }
}

void SixFootball_KickOff::AfterGoal() {
    if (waiting_) {
        return;
    }
    waiting_ = true;
    if (engine::Object* sign = goalSign.Get()) {
        sign->SetActive(true);
    }
    StartRoutine(WaitAndKickOff());
}

engine::Routine SixFootball_KickOff::WaitAndKickOff() {
    co_await engine::WaitForSeconds(goalPause);
    KickOffNow();
}

void SixFootball_KickOff::KickOffNow() {
    for (const Spot& spot : spots_) {
        PutBack(spot);
    }
    // Must follow the loop, because PutBack sets the ball's velocity to zero and would cancel the
    // roll.
    RollOff();
    if (engine::Object* sign = goalSign.Get()) {
        sign->SetActive(false);
    }
    waiting_ = false;
}

void SixFootball_KickOff::RollOff() {
    engine::Object* object = ball.Get();
    auto* body = object != nullptr ? object->GetComponent<engine::Rigidbody2D>() : nullptr;
    if (body == nullptr || kickOffSpeed <= 0.0f) {
        return;
    }
    const float angle = glm::radians(engine::Random::Range(-45.0f, 45.0f));
    const float towards = engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
    // Sine and cosine form a vector of length 1, so the speed is kickOffSpeed at any angle. At 0
    // degrees, towards -1 and speed 5 it is (0, -5).
    body->SetVelocity(engine::Vec2(std::sin(angle), towards * std::cos(angle)) * kickOffSpeed);
}

void SixFootball_KickOff::PutBack(const Spot& spot) {
    engine::Object* object = spot.object.Get();
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return;
    }
    if (auto* body = object->GetComponent<engine::Rigidbody2D>()) {
        // The body takes only x and y; the remembered z is used just for objects without one.
        body->SetPosition(engine::Vec2(spot.position.x, spot.position.y));
        body->SetVelocity(engine::Vec2(0.0f, 0.0f));
        body->SetAngularVelocity(0.0f);
        return;
    }
    object->GetTransform().SetPosition(spot.position);
}

} // namespace game
