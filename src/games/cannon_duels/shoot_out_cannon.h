#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <vector>

namespace game {

// A cannon of the shoot-out: it aims at its opponents in turn, moving on to the next one before every shot, and
// loses a life to every ball of another player that enters its trigger area; with no life left it leaves the match.
class ShootOut_Cannon : public engine::Component {
public:
    /// The opponents in aiming order; every other active cannon of the scene is appended on start.
    std::vector<engine::Ref<ShootOut_Cannon>> otherCannons;
    /// Position in otherCannons of the opponent aimed at.
    int currentIndex = 0;
    /// The opponent aimed at.
    engine::Ref<engine::Object> currentTarget;

    void OnStart() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Turns to the next active opponent, dropping those that have left; false (aim kept) when none is left.
    bool LookTowardsNextCannon();
    /// LookTowardsNextCannon for event lists, which cannot take a result.
    void LookTowardsNext() { LookTowardsNextCannon(); }

private:
    void TakeHit(engine::Object& ball);
    int OwnID() const;
};

} // namespace game
