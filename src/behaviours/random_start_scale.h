#pragma once

// Scales an object by one random factor on all axes on start, so that copies of a piece differ a little.

#include "engine/scene/component.h"

namespace game {

class RandomStartScale : public engine::Component {
public:
    float minRandomScaleFactor = 1.1f;
    float maxRandomScaleFactor = 1.3f;

    void OnStart() override;
};

} // namespace game
