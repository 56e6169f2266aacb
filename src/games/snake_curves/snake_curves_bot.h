#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class SnakeCurves_SnakeMovement;

// The computer's snake: every half second it feels both sides with whisker rays and turns towards the side with more
// free room.
class SnakeCurves_Bot : public engine::Component {
public:
    float whiskersDistance = 4;
    int whiskersPerSide = 3;
    float maxDecisionCooldown = 0.5f;

    void OnStart() override;
    void OnUpdate() override;

    /// Sum of the free distances felt by the whiskers on the left (0 without whiskers).
    float GetSavePointsLeftSide() const;
    /// Sum of the free distances felt by the whiskers on the right (0 without whiskers).
    float GetSavePointsRightSide() const;

private:
    float SumWhiskers(float sideSign) const;

    float currentDecisionCooldown = 1;
    engine::Ref<SnakeCurves_SnakeMovement> myMovement;
};

} // namespace game
