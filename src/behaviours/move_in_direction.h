#pragma once

// Moves an object steadily along a direction of its own axes (meteors, birds, bricks of the wave games), with a
// temporary boost that wears off.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

class MoveInDirection : public engine::Component {
public:
    engine::Vec3 direction{0, 0, 0};
    float speed = 0;
    float temporarySpeedBoost = 0;
    float speedBoostReduction = 2;

    void OnUpdate() override;

    void AddTemporarySpeedBoost(float value);
    void InvertDirection();
};

} // namespace game
