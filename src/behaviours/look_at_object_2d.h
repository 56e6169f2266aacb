#pragma once

// Turns an object in the screen plane so that its x axis points at another object (plus an angle offset).

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class LookAtObject2D : public engine::Component {
public:
    engine::Ref<engine::Object> lookAtObject;
    float angleOffset = 0;

    void OnUpdate() override;
};

} // namespace game
