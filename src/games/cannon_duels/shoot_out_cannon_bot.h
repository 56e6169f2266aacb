#pragma once

#include "engine/scene/component.h"

namespace game {

// The computer's shoot-out cannon: at random short intervals it turns to its next opponent and tries to shoot.
class ShootOut_Cannon_Bot : public engine::Component {
public:
    float minShootCountdown = 0.07f;
    float maxShootCountdown = 0.2f;

    void OnUpdate() override;

private:
    float remainingCountdown = 0.5f;
};

} // namespace game
