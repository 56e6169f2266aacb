/*
 * Compares the height of each tagged figure with the zone's own every frame. A figure below it is
 * taken off its parent, damaged and, if health remains, moved onto a platform of its lane or up to
 * the ceiling height. A chosen platform lies at least respawnMargin above the zone, which keeps
 * one fall from costing health again in the next frame.
 */
#include "games/waves/jump_race_fall_zone.h"

#include "core/player_colors.h"
#include "core/player_health.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "games/waves/jump_race_platform_row.h"
#include "games/waves/sticky_platform.h"

namespace game {

namespace {

constexpr const char* kPlayerTag = "Player";
// Gap left between the figure's feet and the platform it is put back on; it drops onto it at once.
constexpr float kDropGap = 0.05f;

} // namespace

void JumpRace_FallZone::OnUpdate() {
    const float height = GetTransform().Position().y;
    for (PlayerHealth* health : GetWorld().FindAll<PlayerHealth>()) {
        engine::Object& figure = health->GetObject();
        if (figure.tag == kPlayerTag && figure.GetTransform().Position().y < height) {
            Catch(figure);
        }
    }
}

void JumpRace_FallZone::Catch(engine::Object& figure) {
    auto* health = figure.GetComponent<PlayerHealth>();
    const PlayerID* owner = FindPlayerIDInParents(figure);
    // A figure that is out may stay below the line for many frames and be found in each of them;
    // this test keeps it from being damaged again.
    if (health == nullptr || owner == nullptr || health->health <= 0) {
        return;
    }
    // Off the ledge that carried it down, so that a climber who is out does not go when that row is cleared away.
    figure.GetTransform().SetParent(nullptr, true);
    if (health->TakeDamage(damage) > 0) {
        Respawn(figure, owner->myID);
    }
}

void JumpRace_FallZone::Respawn(engine::Object& figure, int playerID) const {
    const float lowest = GetTransform().Position().y + respawnMargin;
    const StickyPlatform* best = nullptr;
    // Starting at the lower limit makes one comparison serve for both the limit and the best so
    // far. With the zone at -6 and a margin of 3, tops from -3 up to just under 4 qualify, so of
    // -2, 1 and 5 the choice is 1.
    float bestTop = lowest;
    for (const StickyPlatform* platform : JumpRace_PlatformRow::LanePlatforms(GetWorld(), playerID)) {
        const float top = JumpRace_PlatformRow::TopOf(*platform);
        if (platform->GetObject().ActiveInHierarchy() && top >= bestTop && top < respawnCeiling) {
            best = platform;
            bestTop = top;
        }
    }
    engine::Transform& transform = figure.GetTransform();
    const auto* collider = figure.GetComponent<engine::Collider2D>();
    const float halfHeight = collider == nullptr ? 0.5f : collider->GetBounds().extents.y;
    engine::Vec3 position = transform.Position();
    if (best != nullptr) {
        position.x = best->GetTransform().Position().x;
        position.y = bestTop + halfHeight + kDropGap;
    } else {
        // With no platform to use, the figure keeps its x and drops from the ceiling height.
        position.y = respawnCeiling;
    }
    transform.SetPosition(position);
    if (auto* body = figure.GetComponent<engine::Rigidbody2D>()) {
        // The body gets the same position as the transform so that the two agree at once, and its
        // speed is cleared so that the fall does not carry on into the drop.
        body->SetPosition({position.x, position.y});
        body->SetVelocity({0, 0});
    }
}

} // namespace game
