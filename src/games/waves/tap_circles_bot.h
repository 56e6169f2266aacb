#pragma once

// The computer's finger in the circle games: after a human-like pause it taps one of its own player's circles, the
// smallest first, since that one is closest to vanishing. Its pauses are long enough that a quick person beats it.

#include "engine/scene/component.h"

namespace game {

class TapCircles_Bot : public engine::Component {
public:
    int myID = 1;
    float minReactionSeconds = 0.45f;
    float maxReactionSeconds = 1.1f;

    void OnUpdate() override;

private:
    float cooldown_ = 1;
};

} // namespace game
