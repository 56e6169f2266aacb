/*
 * While the figure has a parent to ride on, it picks the lowest platform in reach above its feet
 * each frame and adds up the time that platform seems to be overhead; at the drawn reaction time
 * it jumps. The timer measures unbroken overlap, so losing the parent, the target or the overlap
 * sets it back to zero, as does a jump.
 */
#include "games/waves/jump_race_bot.h"

#include "engine/core/random.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "games/waves/jump_race_platform_row.h"
#include "games/waves/player_jump.h"
#include "games/waves/sticky_platform.h"

#include <cmath>
#include <limits>

namespace game {

namespace {

// A platform must lie this far above the feet to be the next one, not the one the figure stands on.
constexpr float kAboveFeet = 0.4f;

} // namespace

void JumpRace_Bot::OnStart() {
    if (auto* jump = GetComponent<PlayerJump>()) {
        jump_ = jump->RefTo(jump);
    }
}

StickyPlatform* JumpRace_Bot::NextPlatformAbove(float feet) const {
    StickyPlatform* next = nullptr;
    float nextTop = std::numeric_limits<float>::max();
    for (StickyPlatform* platform : JumpRace_PlatformRow::LanePlatforms(GetWorld(), myID)) {
        const float top = JumpRace_PlatformRow::TopOf(*platform);
        // With feet at 0 and a reach of 3.2, tops strictly between 0.4 and 3.2 qualify; of 1.5 and
        // 3.0 the lower one is taken.
        if (platform->GetObject().ActiveInHierarchy() && top > feet + kAboveFeet && top < feet + reach &&
            top < nextTop) {
            next = platform;
            nextTop = top;
        }
    }
    return next;
}

void JumpRace_Bot::OnUpdate() {
    PlayerJump* jump = jump_.Get();
    // Only a rider jumps: the platform it stands on is its parent.
    if (jump == nullptr || GetTransform().Parent() == nullptr) {
        overlapSeconds_ = 0;
        return;
    }
    const auto* collider = GetComponent<engine::Collider2D>();
    const float halfHeight = collider == nullptr ? 0.5f : collider->GetBounds().extents.y;
    const engine::Vec3 position = GetTransform().Position();
    StickyPlatform* next = NextPlatformAbove(position.y - halfHeight);
    if (next == nullptr) {
        overlapSeconds_ = 0;
        return;
    }
    // Reaction time and error are kept for as long as the target stays the same, so the
    // misjudgement is steady instead of jittering from frame to frame.
    if (target_.Get() != next) {
        target_ = next->RefTo(next);
        reaction_ = engine::Random::Range(minReactionSeconds, maxReactionSeconds);
        aimError_ = engine::Random::Range(-maxAimError, maxAimError);
        overlapSeconds_ = 0;
    }
    const float seenX = next->GetTransform().Position().x + aimError_;
    // With an error of 0.5 and a half width of 1, a platform 1.4 to the left is seen 0.9 away and
    // passes as overhead.
    if (std::fabs(seenX - position.x) > JumpRace_PlatformRow::HalfWidthOf(*next)) {
        overlapSeconds_ = 0;
        return;
    }
    overlapSeconds_ += GetTime().deltaTime;
    if (overlapSeconds_ >= reaction_) {
        overlapSeconds_ = 0;
        jump->Jump();
    }
}

} // namespace game
