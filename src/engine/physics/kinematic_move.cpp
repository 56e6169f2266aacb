/*
 * Moves a box through the 3D world by queries alone: out of what it overlaps first, then sweep,
 * stop and slide. MoveKinematicBox feeds the position from Depenetrate into a loop of sweeps, in
 * which each stop turns the rest of the move along the surface for the next round. Blocks filters
 * colliders for both stages, and InPlane flattens moves and normals so that neither stage leaves
 * the plane. The stages need this order, since the sweep skips hits at distance 0.
 */
#include "engine/physics/kinematic_move.h"

#include "engine/physics/collider3d.h"
#include "engine/physics/physics3d_system.h"
#include "engine/scene/object.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kDepenetrationPasses = 4;
constexpr float kTiny = 1e-6f;

bool Blocks(const Collider3D* collider, const KinematicBox& box) {
    if (collider == nullptr || collider->isTrigger) {
        return false;
    }
    const Transform& transform = collider->GetTransform();
    return box.ignoreBelow == nullptr || (&transform != box.ignoreBelow && !transform.IsChildOf(*box.ignoreBelow));
}

Vec3 InPlane(Vec3 v, const Vec3& planeNormal) {
    const float length = glm::length(planeNormal);
    if (length <= kTiny) {
        return v;
    }
    const Vec3 n = planeNormal / length;
    return v - n * glm::dot(v, n);
}

// Pushes the box out of the deepest overlap, a few times over; overlaps that only push out of the plane (a floor
// under the box) are left alone.
Vec3 Depenetrate(Physics3DSystem& physics, Vec3 center, const KinematicBox& box, bool& moved) {
    // Each pass queries again, as a push out of one collider can bring the box into another.
    // Overlap left after the last pass stays.
    for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
        const Penetration3D* deepest = nullptr;
        Vec3 push(0, 0, 0);
        const std::vector<Penetration3D> overlaps =
            physics.BoxPenetrations(center, box.halfExtents, box.orientation, box.layerMask);
        for (const Penetration3D& overlap : overlaps) {
            const Vec3 out = InPlane(overlap.normal, box.planeNormal);
            if (!Blocks(overlap.collider, box) || glm::length(out) <= 1e-3f) {
                continue;
            }
            if (deepest == nullptr || overlap.depth > deepest->depth) {
                deepest = &overlap;
                push = glm::normalize(out);
            }
        }
        if (deepest == nullptr) {
            break;
        }
        center += push * (deepest->depth + box.skin);
        moved = true;
    }
    return center;
}

} // namespace

KinematicMoveResult MoveKinematicBox(Physics3DSystem& physics, Vec3 center, Vec3 move, const KinematicBox& box) {
    KinematicMoveResult result;
    result.position = Depenetrate(physics, center, box, result.depenetrated);
    const Vec3 sweepHalf = glm::max(box.halfExtents - Vec3(box.skin), Vec3(0.005f));
    Vec3 left = InPlane(move, box.planeNormal);
    // maxSlides = 2 allows three sweeps, the first and two slides; what is left of the move after
    // the last one is dropped.
    for (int slide = 0; slide <= box.maxSlides; ++slide) {
        const float length = glm::length(left);
        if (length <= kTiny) {
            break;
        }
        const Vec3 direction = left / length;
        const RaycastHit* nearest = nullptr;
        const std::vector<RaycastHit> hits = physics.BoxCastAll(result.position, sweepHalf, direction, box.orientation,
                                                                length + box.skin, box.layerMask);
        for (const RaycastHit& hit : hits) {
            // Start overlaps (distance 0) were pushed out of above or lie out of the plane.
            if (hit.distance <= 0 || !Blocks(hit.collider, box)) {
                continue;
            }
            if (nearest == nullptr || hit.distance < nearest->distance) {
                nearest = &hit;
            }
        }
        if (nearest == nullptr) {
            result.position += left;
            break;
        }
        const float free = std::clamp(nearest->distance - box.skin, 0.0f, length);
        result.position += direction * free;
        result.blocked = true;
        Vec3 normal = InPlane(nearest->normal, box.planeNormal);
        if (glm::length(normal) <= kTiny) {
            break;
        }
        normal = glm::normalize(normal);
        result.hitNormal = normal;
        // With 1 unit to go along x, a hit at 0.42 and a skin of 0.02, free is 0.4 and 0.6 is
        // left. Against the normal (-0.6, 0, 0.8) the dot product is -0.36, which leaves (0.384,
        // 0, 0.288) to slide.
        left = direction * (length - free);
        left -= normal * glm::dot(left, normal);
    }
    return result;
}

} // namespace engine
