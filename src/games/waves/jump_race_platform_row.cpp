/*
 * Prepares a cloned row of platforms on start and answers questions about lane platforms. The
 * start work moves the row's x scale down to its platforms, then shifts the row left by half its
 * travel. The static helpers keep no state: they search the world for a lane's platforms and
 * measure them through their colliders.
 */
#include "games/waves/jump_race_platform_row.h"

#include "behaviours/moving_platform.h"
#include "core/player_id.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "games/waves/sticky_platform.h"

namespace game {

void JumpRace_PlatformRow::OnStart() {
    engine::Transform& row = GetTransform();
    engine::Vec3 rowScale = row.LocalScale();
    const float narrowing = rowScale.x;
    // Left on the row, the factor would also scale the children's offsets: at 0.5, lanes 8 apart
    // would stand 4 apart. It is read first because this line overwrites it.
    rowScale.x = 1;
    row.SetLocalScale(rowScale);
    for (engine::Transform* lane : row.Children()) {
        // Other children keep their local scale.
        if (lane->GetObject().GetComponent<StickyPlatform>() == nullptr) {
            continue;
        }
        engine::Vec3 laneScale = lane->LocalScale();
        laneScale.x *= narrowing;
        lane->SetLocalScale(laneScale);
    }
    // The travel runs from the start point to distance to its right; starting half of it further left keeps the
    // platforms swinging about the middle of their lanes. This runs before the platform records its start point.
    if (const auto* travel = GetComponent<MovingPlatform>(); travel != nullptr && !travel->movingVertically) {
        engine::Vec3 position = row.Position();
        // A distance of 6 starts the row 3 to the left, so it swings from -3 to +3.
        position.x -= travel->distance / 2;
        row.SetPosition(position);
    }
}

std::vector<StickyPlatform*> JumpRace_PlatformRow::LanePlatforms(const engine::World& world, int playerID) {
    std::vector<StickyPlatform*> lane;
    for (StickyPlatform* platform : world.FindAll<StickyPlatform>()) {
        const auto* owner = platform->GetComponent<PlayerID>();
        // Platforms without an owner belong to no lane, and destroyed ones may not be handed out
        // as landing places.
        if (owner != nullptr && owner->myID == playerID && !platform->GetObject().IsDestroyed()) {
            lane.push_back(platform);
        }
    }
    return lane;
}

float JumpRace_PlatformRow::TopOf(const StickyPlatform& platform) {
    const auto* collider = platform.GetComponent<engine::Collider2D>();
    if (collider == nullptr) {
        return platform.GetTransform().Position().y;
    }
    const engine::Bounds bounds = collider->GetBounds();
    return bounds.center.y + bounds.extents.y;
}

float JumpRace_PlatformRow::HalfWidthOf(const StickyPlatform& platform) {
    const auto* collider = platform.GetComponent<engine::Collider2D>();
    return collider == nullptr ? 0.0f : collider->GetBounds().extents.x;
}

} // namespace game
