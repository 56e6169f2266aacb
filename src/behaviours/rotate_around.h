#pragma once

// Spins an object continuously about its own axes; it may pick either sense at random on start.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

class RotateAround : public engine::Component {
public:
    engine::Vec3 direction{0, 0, 0};
    /// Degrees per sixtieth of a second per unit of direction.
    float speed = 5;
    bool canInvertSpeed = false;

    void OnStart() override;
    void OnUpdate() override;
};

} // namespace game
