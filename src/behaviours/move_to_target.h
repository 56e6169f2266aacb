#pragma once

// Glides an object in a straight line towards another object, wherever that one goes.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class MoveToTarget : public engine::Component {
public:
    engine::Ref<engine::Object> target;
    float speed = 0;

    void OnUpdate() override;
};

} // namespace game
