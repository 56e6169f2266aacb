#pragma once

#include "engine/scene/component.h"

namespace game {

// Marks a projectile with the damage it does and the player who shot it; targets read it when it hits them.
class PlayerScoreDamageTrigger : public engine::Component {
public:
    float damage = 1.0f;
    int myPlayerID = 0;
};

} // namespace game
