/*
 * Rotation and movement helpers on top of glm, with angles in degrees at the interface.
 * QuatFromEuler and EulerFromQuat share one axis order and must change together. RotateTowards
 * takes its step from AngleBetween.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat QuatFromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    // The product applies right to left: first z, then x, then y.
    return glm::normalize(qy * qx * qz);
}

namespace {

float WrapDegrees(float degrees) {
    // fmod keeps the sign, so -90 stays -90 and becomes 270 below.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) {
        wrapped += 360.0f;
    }
    // Values a hair under 360 read as 0 so that round trips of whole angles stay whole.
    if (wrapped > 359.9999f) {
        wrapped = 0.0f;
    }
    return wrapped;
}

} // namespace

Vec3 EulerFromQuat(const Quat& q) {
    // Inverse of R = Ry * Rx * Rz: m[2][1] = -sin(x) in the column-major rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the entry slightly past 1, where asin would give NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0;
    float z = 0;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis, so y takes the whole
        // turn: (90, 50, 20) comes back as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f) {
        return Quat(1, 0, 0, 0);
    }
    const Vec3 f = glm::normalize(forward);
    Vec3 right = glm::cross(up, f);
    // An up parallel to forward gives no right vector, so the x axis stands in, then z if forward
    // lies along x.
    if (glm::length(right) < 1e-6f) {
        right = glm::cross(Vec3(1, 0, 0), f);
        if (glm::length(right) < 1e-6f) {
            right = glm::cross(Vec3(0, 0, 1), f);
        }
    }
    right = glm::normalize(right);
    const Vec3 realUp = glm::cross(f, right);
    glm::mat3 basis(right, realUp, f);
    return glm::normalize(glm::quat_cast(basis));
}

float AngleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence abs; the cap at 1 keeps acos in range.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    // Also keeps the division below away from zero.
    if (angle <= 1e-4f) {
        return to;
    }
    // A 10 degree step on a 40 degree gap gives t = 0.25.
    const float t = std::min(1.0f, maxDegrees / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

Quat AngleAxis(float angleDegrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(angleDegrees), glm::normalize(axis));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 delta = target - current;
    const float distance = glm::length(delta);
    // Returning the target itself avoids overshoot and lets callers compare for arrival.
    if (distance <= maxDelta || distance < 1e-9f) {
        return target;
    }
    return current + delta / distance * maxDelta;
}

} // namespace engine
