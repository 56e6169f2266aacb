/*
 * Each frame it finds the nearest hurdle not yet passed, draws a take-off distance when that
 * hurdle is a new one, and jumps once when the hurdle has come that close. The judged hurdle, the
 * distance and the jumped flag belong together and are reset together.
 */
#include "games/waves/hurdle_race_bot.h"

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "games/waves/hurdle_race_hurdle.h"
#include "games/waves/player_jump.h"

#include <limits>

namespace game {

namespace {

// A hurdle whose middle is this far behind the figure's middle has passed it.
constexpr float kPassedBehind = 0.6f;

} // namespace

void HurdleRace_Bot::OnStart() {
    if (auto* jump = GetComponent<PlayerJump>()) {
        jump_ = jump->RefTo(jump);
    }
}

engine::Object* HurdleRace_Bot::NearestHurdleAhead() const {
    const float myX = GetTransform().Position().x;
    engine::Object* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (HurdleRace_Hurdle* hurdle : GetWorld().FindAll<HurdleRace_Hurdle>()) {
        const float distance = hurdle->GetTransform().Position().x - myX;
        // A hurdle at -0.5 still wins over one at 3, so the next hurdle is judged only when the
        // last is at least 0.6 behind.
        if (distance > -kPassedBehind && distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &hurdle->GetObject();
        }
    }
    return nearest;
}

void HurdleRace_Bot::OnUpdate() {
    PlayerJump* jump = jump_.Get();
    engine::Object* hurdle = NearestHurdleAhead();
    if (jump == nullptr || hurdle == nullptr) {
        return;
    }
    // The draw holds for the whole approach; a new one every frame would soon turn up a large
    // distance and make nearly all jumps early.
    if (judgedHurdle_.Get() != hurdle) {
        judgedHurdle_ = engine::Ref<engine::Object>(hurdle);
        takeOffDistance_ = engine::Random::Range(minLead, maxLead);
        jumpedThisHurdle_ = false;
    }
    const float distance = hurdle->GetTransform().Position().x - GetTransform().Position().x;
    if (!jumpedThisHurdle_ && distance <= takeOffDistance_) {
        // With a draw of 2.0 the figure waits at 2.1 and jumps at 1.9; the flag then rules out a
        // second try at this hurdle.
        jumpedThisHurdle_ = true;
        jump->Jump();
    }
}

} // namespace game
