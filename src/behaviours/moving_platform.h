#pragma once

// Sends a platform back and forth between its start point and a point distance above it (or to its right). Only
// that one axis is written, so other behaviours may move the rest at the same time.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

class MovingPlatform : public engine::Component {
public:
    bool movingVertically = true;
    float speed = 4;
    float distance = 30;
    float startOffset = 0;
    bool randomizeStartOffset = true;

    void OnStart() override;
    void OnUpdate() override;

    /// Travel along the axis at phase value: 0 up to length and back, repeating every 2 * length.
    static float PingPong(float value, float length);

private:
    engine::Vec3 initialPosition{0, 0, 0};
    float t = 0;
};

} // namespace game
