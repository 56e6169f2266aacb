#pragma once

// Flies an object towards the waypoint furthest from where it appeared, with a vertical wobble of its own frequency.
// There is no arrival: at the waypoint the object hovers around it.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

class MoveToFurthestWaypoint : public engine::Component {
public:
    float speed = 10;
    float minDirectionDiversityFactor = 2;
    float maxDirectionDiversityFactor = 4;

    void OnStart() override;
    void OnUpdate() override;

    /// The waypoint position chosen on start (the origin when the scene has none).
    const engine::Vec3& Target() const { return target; }
    /// Angular frequency of the wobble, drawn on start.
    float YOffsetFactor() const { return yOffsetFactor; }

private:
    engine::Vec3 target{0, 0, 0};
    float offsetT = 0;
    float yOffsetFactor = 0;
};

} // namespace game
