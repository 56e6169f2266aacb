#pragma once

#include "engine/core/math.h"

namespace game {

/// Critically damped smoothing of a value towards a goal, as camera rigs use it: smoothTime is roughly the time to
/// reach the goal (at least 0.0001 s), velocity carries the rate from call to call, dt is the scaled frame time.
/// The result never passes the goal; when it would, it is the goal and the rate becomes zero.
float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float dt);
/// The same for a point, smoothed as one vector.
engine::Vec3 SmoothDamp(const engine::Vec3& current, const engine::Vec3& goal, engine::Vec3& velocity, float smoothTime,
                        float dt);

} // namespace game
