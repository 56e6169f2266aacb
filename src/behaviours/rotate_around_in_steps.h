#pragma once

// Turns an object in fixed jumps at a fixed rhythm (a ticking hand, a stepping obstacle), optionally in world space
// regardless of what its parent does.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

class RotateAroundInSteps : public engine::Component {
public:
    engine::Vec3 direction{0, 0, 0};
    float stepTime = 0.25f;
    float angle = 30;
    bool randomizeDirection = false;
    engine::Vec3 minDirection{0, 0, 0};
    engine::Vec3 maxDirection{0, 0, 0};
    bool ignoreParentRotation = false;

    void OnStart() override;
    void OnUpdate() override;

private:
    float timeLeft = 1;
    engine::Quat lastRotation{1, 0, 0, 0};
};

} // namespace game
