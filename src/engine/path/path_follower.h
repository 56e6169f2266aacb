#pragma once

#include "engine/path/path_3d.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {

/// Moves its object along a Path3D by arc length at a steady speed, turned along the path, in scaled time.
class PathFollower : public Component {
public:
    /// The path to follow; without one (or with an empty one) the object stays where it is.
    Ref<Path3D> path;
    /// Units of path length per second of scaled time.
    float speed = 5;
    /// What happens past the end of the path.
    EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Loop;
    /// Turns the object's +z along the direction of travel.
    bool alignToPath = true;

    void OnUpdate() override;

    /// Distance travelled since the start, before the end rule is applied.
    float DistanceTravelled() const { return distanceTravelled_; }
    /// Puts the follower back at the path's first anchor.
    void ResetDistance() { distanceTravelled_ = 0; }
    /// True when the Stop rule holds the follower at the end of its path.
    bool ReachedEnd() const;

private:
    float distanceTravelled_ = 0;
};

} // namespace engine
