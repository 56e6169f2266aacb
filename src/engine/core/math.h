#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

/// Rotation from Euler angles in degrees, applied about z, then x, then y.
Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees (each in 0..360) of a rotation, the inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& rotation);
/// Rotation that turns +z towards forward with +y as close to up as possible; identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
/// Rotates from towards to by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);
/// Rotation of angleDegrees about axis.
Quat AngleAxis(float angleDegrees, const Vec3& axis);
/// Moves current towards target by at most maxDelta.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

} // namespace engine
