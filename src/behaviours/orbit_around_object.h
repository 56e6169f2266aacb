#pragma once

// Circles an object around another one in the screen plane without spinning it.

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class OrbitAroundObject : public engine::Component {
public:
    engine::Ref<engine::Object> objectToOrbit;
    float speed = 15;

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Quat initialRotation{1, 0, 0, 0};
};

} // namespace game
