#include "games/tanks/tanks_projectile_path_builder.h"

#include "engine/path/path_3d.h"
#include "engine/scene/object.h"

namespace game {

void Tanks_ProjectilePathBuilder::OnStart() {
    // The waypoints are world points; the path is read in this object's space, so the object sits at the origin.
    GetTransform().SetPosition(engine::Vec3(0, 0, 0));
    if (waypoints.empty()) {
        return;
    }
    if (auto* path = GetComponent<engine::Path3D>()) {
        path->SetPath(engine::BezierPath(waypoints, closedLoop));
    }
}

void Tanks_ProjectilePathBuilder::SetTransformPositions(std::vector<engine::Vec3> positions) {
    waypoints = std::move(positions);
}

} // namespace game
