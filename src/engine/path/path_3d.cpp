/*
 * Builds a Bezier path from local-space anchors on start unless one was handed over before, and
 * answers distance queries by sampling that path and mapping the result through the object's
 * transform.
 */
#include "engine/path/path_3d.h"

#include "engine/scene/transform.h"

namespace engine {

void Path3D::OnStart() {
    if (!HasPath() && !anchors.empty()) {
        path_ = BezierPath(anchors, closed);
    }
}

void Path3D::SetPath(BezierPath path) {
    path_ = std::move(path);
}

Vec3 Path3D::WorldPointAtDistance(float distance, EndOfPathInstruction end) const {
    return GetTransform().TransformPoint(path_.PointAtDistance(distance, end));
}

Vec3 Path3D::WorldTravelDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    Vec3 direction = GetTransform().TransformDirection(path_.DirectionAtDistance(distance, end));
    if (path_.IsTravellingBackwards(distance, end)) {
        direction = -direction;
    }
    // Normalised after the transform; a length of 1e-6 or less gives +z instead of dividing by
    // nearly zero.
    const float length = glm::length(direction);
    return length > 1e-6f ? direction / length : Vec3(0, 0, 1);
}

} // namespace engine
