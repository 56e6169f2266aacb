#include "games/six_football/six_football_bot.h"

#include "engine/core/random.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"

namespace game {

namespace {

// Inside this distance of its start (random offsets included) the bot stands still.
constexpr float kWaitRadius = 0.6f;

} // namespace

void SixFootball_Bot::OnStart() {
    startingPos = GetTransform().Position();
    myBody = GetComponent<engine::Rigidbody2D>();
}

void SixFootball_Bot::OnUpdate() {
    engine::Rigidbody2D* body = myBody.Get();
    const engine::Object* ball = ballTransform.Get();
    if (body == nullptr || ball == nullptr) {
        return;
    }
    const engine::Vec3 own = GetTransform().Position();
    const engine::Vec3 target = ball->GetTransform().Position();
    body->SetVelocity(ChooseVelocity(engine::Vec2(own.x, own.y), engine::Vec2(target.x, target.y)));
}

engine::Vec2 SixFootball_Bot::ChooseVelocity(engine::Vec2 botPosition, engine::Vec2 ballPosition) const {
    if (ballPosition.y >= 0.0f) {
        // Aim 0.5 to 1 unit above the ball, so the run ends on its upper side and pushes it down.
        engine::Vec2 toBall = ballPosition - botPosition;
        toBall.x += engine::Random::Range(-0.3f, 0.3f);
        toBall.y += engine::Random::Range(0.5f, 1.0f);
        return glm::normalize(toBall) * speed;
    }
    engine::Vec2 home = engine::Vec2(startingPos.x, startingPos.y) - botPosition;
    home.x += engine::Random::Range(-0.3f, 0.3f);
    home.y += engine::Random::Range(-0.3f, 0.3f);
    if (glm::length(home) <= kWaitRadius) {
        return engine::Vec2(0.0f, 0.0f);
    }
    return glm::normalize(home) * speed;
}

} // namespace game
