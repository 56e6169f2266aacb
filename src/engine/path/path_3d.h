#pragma once

#include "engine/path/bezier_path.h"
#include "engine/scene/component.h"

#include <vector>

namespace engine {

/// Holds a Bezier path in the local space of its object; followers read world points from it.
class Path3D : public Component {
public:
    /// Anchors in local space, built into the path on start when no path was handed over before.
    std::vector<Vec3> anchors;
    /// Whether the path built from anchors closes back on its first anchor.
    bool closed = false;

    void OnStart() override;

    /// Replaces the path (local space of this object).
    void SetPath(BezierPath path);
    /// True once a path with at least one anchor is held.
    bool HasPath() const { return !path_.Anchors().empty(); }
    const BezierPath& GetPath() const { return path_; }
    /// Arc length in local units.
    float Length() const { return path_.Length(); }
    /// World point at a distance travelled under an end rule.
    Vec3 WorldPointAtDistance(float distance, EndOfPathInstruction end) const;
    /// World unit tangent at a distance travelled, pointing the way a follower moves (backwards on reverse legs).
    Vec3 WorldTravelDirectionAtDistance(float distance, EndOfPathInstruction end) const;

private:
    BezierPath path_;
};

} // namespace engine
