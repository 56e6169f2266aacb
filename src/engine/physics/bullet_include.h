/*
 * Includes the Bullet headers with some GCC warnings silenced around them, and adds inline
 * conversions between engine and Bullet vectors, quaternions and poses.
 */
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
#pragma GCC diagnostic ignored "-Wclass-memaccess"
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include "engine/core/math.h"

namespace engine::physics3d {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}

inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

inline Quat FromBt(const btQuaternion& q) {
    // Quat's constructor takes w first while btQuaternion's takes it last, so the components must
    // change places here and in ToBt.
    return {q.w(), q.x(), q.y(), q.z()};
}

inline btTransform Pose(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

} // namespace engine::physics3d
