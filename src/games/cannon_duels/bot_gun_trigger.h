#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace game {

class CannonShootingScript;

// A trigger area along the computer cannon's line of fire: a target of the computer's slot that enters it is fired
// at now and then, after a human-like delay.
class BotGunTrigger : public engine::Component {
public:
    /// Chance in percent that an entering target is fired at.
    static constexpr int kShootChance = 30;
    /// The player slot the computer plays.
    static constexpr int kBotPlayerID = 1;

    engine::Ref<CannonShootingScript> botCannon;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine ShootAfterDelay();
};

} // namespace game
