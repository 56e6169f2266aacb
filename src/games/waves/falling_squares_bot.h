#pragma once

// The computer's finger in FallingSquares: after a human-like pause it taps one of its own player's squares on the
// field, the lowest first, since that one falls out soonest.

#include "engine/scene/component.h"

namespace game {

class FallingSquares_Bot : public engine::Component {
public:
    int myID = 1;
    float minReactionSeconds = 0.35f;
    float maxReactionSeconds = 0.9f;
    /// Squares below this height are out of the field and are not tapped.
    float lowestY = -9;
    /// Squares above this height are not in the field yet.
    float highestY = 9;

    void OnUpdate() override;

private:
    float cooldown_ = 1;
};

} // namespace game
