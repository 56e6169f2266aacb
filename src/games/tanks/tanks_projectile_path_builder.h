#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

#include <vector>

namespace game {

// Lives on the path object cloned for each shot: on start it turns the waypoints the gun stored into a Bezier path
// in world space for the shell to follow.
class Tanks_ProjectilePathBuilder : public engine::Component {
public:
    bool closedLoop = true;
    std::vector<engine::Vec3> waypoints;

    void OnStart() override;

    void SetTransformPositions(std::vector<engine::Vec3> positions);
};

} // namespace game
