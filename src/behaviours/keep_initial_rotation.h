#pragma once

// Holds an object at the world rotation it started with, whatever turns its parent or contacts give it.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

class KeepInitialRotation : public engine::Component {
public:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Quat initialRotation{1, 0, 0, 0};
};

} // namespace game
