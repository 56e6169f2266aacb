#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace game {

class CannonShootingScript;

// The computer's turret: a few times a second it looks along its barrel (its own x axis) and, when the first thing
// there is a target of the computer's slot, fires most of the time after a short reaction.
class TurretCannons_Bot : public engine::Component {
public:
    /// Length of the look along the barrel, world units.
    static constexpr float kSightDistance = 10.0f;
    /// Chance in percent that a seen target is fired at.
    static constexpr int kShootChance = 80;
    /// The player slot the computer plays.
    static constexpr int kBotPlayerID = 1;

    engine::Ref<CannonShootingScript> botCannon;

    void OnStart() override;

    /// Looks along the barrel, for ever, at random short intervals.
    engine::Routine KeepLooking();
    /// One look: fires after a reaction with the chance above when a target of the computer's slot is first.
    void LookOnce();

private:
    engine::Routine ShootAfterReaction();
};

} // namespace game
