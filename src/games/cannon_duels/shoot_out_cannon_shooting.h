#pragma once

#include "games/cannon_duels/cannon_shooting_script.h"

namespace game {

// The gun of a shoot-out cannon: before each shot it turns the cannon to the next opponent, and the shot grows with
// the distance to that opponent, so that a ball slowed by drag still reaches a far cannon.
class ShootOut_CannonShooting : public CannonShootingScript {
protected:
    bool PrepareShot() override;
    float ImpulseScale() const override;
};

} // namespace game
