/*
 * Steers by flapping alone: every frame it finds the next wall, fixes one gap and one aim error
 * when that wall is new, refreshes the remembered gap height at reaction intervals, and flaps when
 * the figure sinks under a line derived from that height. OnStart has to run first, since it
 * caches the jump and the body and sets the height that is held while there is no wall.
 */
#include "games/waves/flappy_race_bot.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/physics/physics2d_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "games/waves/flappy_race_wall.h"
#include "games/waves/player_jump.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace game {

void FlappyRace_Bot::OnStart() {
    if (auto* jump = GetComponent<PlayerJump>()) {
        jump_ = jump->RefTo(jump);
    }
    if (auto* body = GetComponent<engine::Rigidbody2D>()) {
        body_ = engine::Ref<engine::Rigidbody2D>(body);
    }
    // Until a wall comes, it holds the height it starts at.
    restHeight_ = GetTransform().Position().y;
    seenGapHeight_ = restHeight_;
}

FlappyRace_Wall* FlappyRace_Bot::NextWall() const {
    const float myX = GetTransform().Position().x;
    FlappyRace_Wall* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (FlappyRace_Wall* wall : GetWorld().FindAll<FlappyRace_Wall>()) {
        const float distance = wall->GetTransform().Position().x - myX;
        // A wall still counts until its middle is more than halfWidth behind: with 0.8, a wall at
        // -0.7 keeps steering the figure and one at -0.9 is dropped.
        if (distance > -wall->halfWidth && distance < nearestDistance) {
            nearestDistance = distance;
            nearest = wall;
        }
    }
    return nearest;
}

void FlappyRace_Bot::JudgeWall(FlappyRace_Wall& wall) {
    judgedWall_ = engine::Ref<FlappyRace_Wall>(&wall);
    aimOffset_ = engine::Random::Range(-aimError, aimError);
    // Of several gaps it takes the one nearest to where it flies now.
    const std::vector<float> heights = wall.GapHeights();
    const float myY = GetTransform().Position().y;
    // Gap 0 is the fallback when the wall reports no heights, and on a tie the earlier gap stays
    // chosen.
    gapIndex_ = 0;
    for (size_t i = 1; i < heights.size(); ++i) {
        if (std::fabs(heights[i] - myY) < std::fabs(heights[static_cast<size_t>(gapIndex_)] - myY)) {
            gapIndex_ = static_cast<int>(i);
        }
    }
    // Forces a look in this same frame, so the figure does not steer for the previous wall's gap
    // until the interval runs out.
    nextLookIn_ = 0;
}

// Peak height is speed squared over twice the gravity, so speed 6 under gravity 9 gives 36 / 18 =
// 2. Both refs are used unchecked: call this only after the null test in OnUpdate.
float FlappyRace_Bot::RiseOfOneFlap() const {
    const PlayerJump* jump = jump_.Get();
    const engine::Rigidbody2D* body = body_.Get();
    const float gravity = std::fabs(GetWorld().GetSystem<engine::Physics2DSystem>().Gravity().y * body->GravityScale());
    if (gravity <= 0) {
        return 0;
    }
    const float speed = std::min(jump->jumpForce / std::max(body->Mass(), 0.0001f), jump->maxJumpVelocity);
    return speed * speed / (2 * gravity);
}

void FlappyRace_Bot::OnUpdate() {
    PlayerJump* jump = jump_.Get();
    engine::Rigidbody2D* body = body_.Get();
    if (jump == nullptr || body == nullptr) {
        return;
    }
    const float dt = GetTime().deltaTime;
    sinceFlap_ += dt;
    nextLookIn_ -= dt;

    FlappyRace_Wall* wall = NextWall();
    if (wall != nullptr && judgedWall_.Get() != wall) {
        JudgeWall(*wall);
    }
    if (nextLookIn_ <= 0) {
        nextLookIn_ = reactionSeconds;
        const std::vector<float> heights = wall == nullptr ? std::vector<float>{} : wall->GapHeights();
        // Markers can disappear after the gap was picked, so the index is limited to the last
        // height left.
        seenGapHeight_ = heights.empty()
                             ? restHeight_
                             : heights[std::min(static_cast<size_t>(gapIndex_), heights.size() - 1)] + aimOffset_;
    }

    const float rise = RiseOfOneFlap();
    // With target 3 and rise 2 the line is at 2: a falling figure flaps just below 2 and peaks
    // near 4, while one still climbing flaps again only below 0.
    const float flapAt = FlapHeight(seenGapHeight_, rise);
    const float speed = body->Velocity().y;
    const float height = GetTransform().Position().y;
    // Falling below the line: flap. Far below it: flap again on the way up (a flap clears the upward speed first,
    // so a flap there still peaks below the line).
    const bool due = (speed <= 0 && height < flapAt) || height < flapAt - rise;
    if (due && sinceFlap_ >= flapCooldown) {
        sinceFlap_ = 0;
        jump->Jump();
        if (auto* flapSound = GetComponent<engine::AudioSource>()) {
            flapSound->Play();
        }
    }
}

} // namespace game
