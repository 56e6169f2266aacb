#pragma once

// Removes a short-lived object (an effect, a popup) a fixed time after it starts.

#include "engine/scene/component.h"

namespace game {

class WaitAndDestroy : public engine::Component {
public:
    float timeToWait = 1;

    void OnStart() override;
};

} // namespace game
