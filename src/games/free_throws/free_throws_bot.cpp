/*
 * Throws the ball without a player: once on start and again after each touch of the ground, a
 * routine waits briefly, lets the aim marker drift up and to the right, and shoots. The ball
 * shoots towards its own marker, so the bot's aimObject has to be that same object for the drift
 * to count.
 */
#include "games/free_throws/free_throws_bot.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/free_throws/free_throws_ball.h"

#include <charconv>
#include <string>

namespace game {

namespace {

std::string FormatNumber(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the end pointer sets the length.
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

} // namespace

void FreeThrows_Bot::OnStart() {
    StartRoutine(AimAndThrow());
}

void FreeThrows_Bot::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.GetObject().tag == "Ground") {
        StartRoutine(AimAndThrow());
    }
}

engine::Routine FreeThrows_Bot::AimAndThrow() {
    co_await engine::WaitForSeconds(engine::Random::Range(0.3f, 0.6f));
    const engine::Object* basket = basketObject.Get();
    // Measured after the wait, when the ball has been put back; without a basket the distance is 0
    // and the throw follows at once.
    const float distance =
        basket != nullptr ? glm::distance(GetTransform().Position(), basket->GetTransform().Position()) : 0.0f;
    // The longer the bot aims, the further the marker drifts and the harder the throw: about distance / 3.5
    // seconds at about 0.6 units per second on each axis.
    float t = 0;
    while (t < distance) {
        co_await engine::EndOfFrame();
        const float deltaTime = GetTime().deltaTime;
        if (engine::Object* marker = aimObject.Get()) {
            engine::Transform& aim = marker->GetTransform();
            const float a = engine::Random::Range(0.3f, 0.9f);
            const float b = engine::Random::Range(0.3f, 0.9f);
            aim.SetPosition(aim.Position() + engine::Vec3(a, b, 0.0f) * deltaTime);
        }
        // At distance 7 the loop lasts about 2 s and the marker drifts about 1.2 units on each
        // axis.
        t += deltaTime * engine::Random::Range(3.0f, 4.0f);
    }
    engine::Log::Info(FormatNumber(distance));
    if (auto* ball = GetComponent<FreeThrows_Ball>()) {
        ball->ShootBallInAimDirection();
    }
}

} // namespace game
