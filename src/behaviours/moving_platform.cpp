/*
 * Turns elapsed time into a phase, folds it into a back-and-forth travel and adds that to the
 * start coordinate on one axis. Start must run first, since it captures that coordinate.
 */
#include "behaviours/moving_platform.h"

#include "engine/core/random.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace game {

void MovingPlatform::OnStart() {
    initialPosition = GetTransform().Position();
    if (randomizeStartOffset) {
        startOffset = engine::Random::Range(0.0f, 2.0f * distance);
    }
}

void MovingPlatform::OnUpdate() {
    // A zero distance would give PingPong a period of zero to divide by.
    if (distance == 0) {
        return;
    }
    t += GetTime().deltaTime;
    const float p = PingPong(t * speed + startOffset, distance);
    engine::Vec3 position = GetTransform().Position();
    if (movingVertically) {
        position.y = initialPosition.y + p;
    } else {
        position.x = initialPosition.x + p;
    }
    GetTransform().SetPosition(position);
}

float MovingPlatform::PingPong(float value, float length) {
    const float period = 2.0f * length;
    // A floored modulo keeps u inside one period for negative phase values too.
    const float u = value - std::floor(value / period) * period;
    // With length 30, value 40 gives 30 - |40 - 30| = 20, on the way back.
    return length - std::fabs(u - length);
}

} // namespace game
