#pragma once

// Tilts an object by a random angle within a range in the screen plane on start.

#include "engine/scene/component.h"

namespace game {

class RandomStartRotationDimension : public engine::Component {
public:
    float minZRotation = -30;
    float maxZRotation = 30;

    void OnStart() override;
};

} // namespace game
