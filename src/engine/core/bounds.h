#pragma once

#include "engine/core/math.h"

namespace engine {

/// An axis-aligned box in world units, as colliders and renderers report their extent.
struct Bounds {
    Vec3 center{0, 0, 0};  ///< Middle point.
    Vec3 extents{0, 0, 0}; ///< Half the size on each axis.

    /// A box from its middle point and full size.
    static Bounds FromCenterSize(const Vec3& center, const Vec3& size) { return {center, size * 0.5f}; }
    /// Full size (twice the extents).
    Vec3 Size() const { return extents * 2.0f; }
    /// Smallest corner.
    Vec3 Min() const { return center - extents; }
    /// Largest corner.
    Vec3 Max() const { return center + extents; }
    /// True when point lies inside or on the box.
    bool Contains(const Vec3& point) const {
        const Vec3 low = Min();
        const Vec3 high = Max();
        return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y && point.z >= low.z &&
               point.z <= high.z;
    }
};

} // namespace engine
