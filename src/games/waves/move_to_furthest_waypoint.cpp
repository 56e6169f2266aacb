/*
 * Picks a target among the objects tagged Waypoint on start, then moves towards it each frame and
 * adds a sine offset to the height. The target is a stored position, so a waypoint that moves
 * later is not followed.
 */
#include "games/waves/move_to_furthest_waypoint.h"

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <cmath>

namespace game {

namespace {

constexpr float kWobbleDivisor = 20;

} // namespace

void MoveToFurthestWaypoint::OnStart() {
    const engine::Vec3 here = GetTransform().Position();
    // Below any real distance, so even a waypoint at the object's own spot (distance 0) is taken.
    float furthest = -1;
    for (const engine::Object* waypoint : GetWorld().FindAllWithTag("Waypoint")) {
        const engine::Vec3 at = waypoint->GetTransform().Position();
        // Depth is left out of the comparison, though the flight itself uses z too.
        const float distance = std::hypot(at.x - here.x, at.y - here.y);
        // Strictly greater: on equal distances the first waypoint found wins.
        if (distance > furthest) {
            furthest = distance;
            target = at;
        }
    }
    yOffsetFactor = engine::Random::Range(minDirectionDiversityFactor, maxDirectionDiversityFactor);
}

void MoveToFurthestWaypoint::OnUpdate() {
    const float dt = GetTime().deltaTime;
    engine::Transform& transform = GetTransform();
    engine::Vec3 direction = target - transform.Position();
    const float length = glm::length(direction);
    // Exactly on the target the length is 0, and dividing by it would make the position NaN.
    direction = length > 0 ? direction / length : engine::Vec3(0, 0, 0);
    transform.Translate(direction * dt * speed);
    offsetT += dt;
    engine::Vec3 position = transform.Position();
    position.y += std::sin(offsetT * yOffsetFactor) / kWobbleDivisor;
    transform.SetPosition(position);
}

} // namespace game
