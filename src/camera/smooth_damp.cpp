/*
 * Moves a float or a point along a damped spring towards its goal; both overloads share the
 * coefficients, and each smoothed value needs its own velocity variable.
 */
#include "camera/smooth_damp.h"

#include <algorithm>

namespace game {

namespace {

struct DampCoefficients {
    float omega;
    float k;
};

DampCoefficients Coefficients(float smoothTime, float dt) {
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * dt;
    // k approximates exp(-x) without calling exp: at x = 1 it is 1 / 2.715, about 0.368.
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

} // namespace

float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float dt) {
    const DampCoefficients c = Coefficients(smoothTime, dt);
    const float change = current - goal;
    const float temp = (velocity + c.omega * change) * dt;
    velocity = (velocity - c.omega * temp) * c.k;
    float result = goal + (change + temp) * c.k;
    // Both sides agree when the result has passed the goal: going from 0 to 10, a result of 10.2
    // makes both true.
    if ((goal - current > 0.0f) == (result > goal)) {
        result = goal;
        velocity = 0;
    }
    return result;
}

engine::Vec3 SmoothDamp(const engine::Vec3& current, const engine::Vec3& goal, engine::Vec3& velocity, float smoothTime,
                        float dt) {
    const DampCoefficients c = Coefficients(smoothTime, dt);
    const engine::Vec3 change = current - goal;
    const engine::Vec3 temp = (velocity + c.omega * change) * dt;
    velocity = (velocity - c.omega * temp) * c.k;
    engine::Vec3 result = goal + (change + temp) * c.k;
    // A positive dot product means the result lies beyond the goal along the direction of travel.
    if (glm::dot(goal - current, result - goal) > 0.0f) {
        result = goal;
        velocity = engine::Vec3(0);
    }
    return result;
}

} // namespace game
