#pragma once

// Caps the speed of a 2D body (a ball, a puck) without changing where it is heading.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class LimitVelocity : public engine::Component {
public:
    float maxVelocityMagnitude = 5;

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::Rigidbody2D> myPhysicsBody;
};

} // namespace game
