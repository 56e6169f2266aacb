#pragma once

// A player's crosshair: it fires on its own four times a second at whatever lies under its centre, and only
// hurts targets of its own player.

#include "engine/scene/component.h"

namespace game {

class BirdHunt_CrossHair : public engine::Component {
public:
    float damage = 1;
    int myID = 0;

    void OnUpdate() override;

    /// Damages every target of this player under the crosshair's centre.
    void Shoot();

private:
    float maxShotCooldown = 0.25f;
    float currentShotCooldown = 0.25f;
};

} // namespace game
