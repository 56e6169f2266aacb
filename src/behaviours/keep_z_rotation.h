#pragma once

// Holds the z angle an object started with while leaving its x and y turns free.

#include "engine/scene/component.h"

namespace game {

class KeepZRotation : public engine::Component {
public:
    void OnStart() override;
    void OnUpdate() override;

private:
    float initialZRotation = 0;
};

} // namespace game
