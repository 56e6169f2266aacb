#pragma once

// Glides an object in a straight line to a point at a fixed speed and stops there.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

class MoveToPosition : public engine::Component {
public:
    engine::Vec3 targetPosition{0, 0, 0};
    float moveSpeed = 4;

    void OnUpdate() override;

    void SetTargetPosition(const engine::Vec3& pos);
};

} // namespace game
