/*
 * Includes the Box2D headers with some GCC warnings silenced around them, and adds inline helpers
 * that convert vectors and reduce 3D transforms to the xy plane.
 */
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#pragma GCC diagnostic pop

#include "engine/core/math.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace engine::physics2d {

inline b2Vec2 ToB2(const Vec2& v) {
    return {v.x, v.y};
}

inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

/// Angle in radians of a rotation's x axis in the xy plane.
inline float AngleOf(const Quat& rotation) {
    // Only the xy part of the turned x axis counts: a quarter turn about z gives (0, 1), and
    // atan2(1, 0) is pi/2.
    const Vec3 x = rotation * Vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

inline Vec2 Position2(const Transform& transform) {
    const Vec3 p = transform.Position();
    return {p.x, p.y};
}

inline Vec2 Scale2(const Transform& transform) {
    const Vec3 s = transform.LossyScale();
    return {s.x, s.y};
}

inline Vec2 Rotate(const Vec2& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

} // namespace engine::physics2d
