#pragma once

#include "engine/scene/component.h"

namespace game {

// Freezes its object in its animated pose for good: switches the state machine off after a wait in game time.
class WaitAndDisableAnimator : public engine::Component {
public:
    float secondsToWait = 5;

    void OnStart() override;

private:
    engine::Routine WaitAndDisableNow();
};

} // namespace game
