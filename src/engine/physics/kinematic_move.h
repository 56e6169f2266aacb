#pragma once

#include "engine/core/math.h"
#include "engine/physics/physics_layers.h"

namespace engine {

class Physics3DSystem;
class Transform;

/// How a box is moved kinematically through the 3D physics world.
struct KinematicBox {
    /// Half the box's size along its own axes, world units.
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    /// The box's orientation in the world.
    Quat orientation{1, 0, 0, 0};
    /// Gap kept between the box and what it stops at, so the next move does not start touching it.
    float skin = 0.02f;
    /// Slides along surfaces met after the first stop (0: stop dead at the first one).
    int maxSlides = 2;
    /// Moves and slides stay in the plane normal to this axis (zero: move freely in 3D).
    Vec3 planeNormal{0, 1, 0};
    /// Layers whose colliders block the box.
    LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers;
    /// Colliders on this transform or below it (the box's own object) never block it.
    const Transform* ignoreBelow = nullptr;
};

/// What a kinematic move did.
struct KinematicMoveResult {
    /// Where the box's centre ends up.
    Vec3 position{0, 0, 0};
    /// True when a collider shortened the move.
    bool blocked = false;
    /// Normal of the last surface met (zero when none).
    Vec3 hitNormal{0, 0, 0};
    /// True when the box started inside colliders and was pushed out of them first.
    bool depenetrated = false;
};

/// Moves a box from center by move against the solid (not trigger) colliders of physics: it is first pushed out of
/// anything it overlaps, then swept along the move, stops a skin short of the first surface and slides along it
/// with what is left. Nothing in the world is changed; the caller puts its body at the returned position.
KinematicMoveResult MoveKinematicBox(Physics3DSystem& physics, Vec3 center, Vec3 move, const KinematicBox& box);

} // namespace engine
