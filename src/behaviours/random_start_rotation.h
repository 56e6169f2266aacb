#pragma once

// Turns an object to a random whole-degree angle in the screen plane on start.

#include "engine/scene/component.h"

namespace game {

class RandomStartRotation : public engine::Component {
public:
    void OnStart() override;
};

} // namespace game
