#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <vector>

namespace game {

class Dogfight_PlayerMovement;

// The computer's pilot for the bot's plane, steering as the tanks' bot does: every few seconds it picks another
// plane at random and turns towards the point ten units ahead of or behind it that lies nearer the arena's centre,
// so it cuts across the other plane's line of flight and keeps away from the deadly border.
class Dogfight_BotMovement : public engine::Component {
public:
    float minDirectionTime = 2;
    float maxDirectionTime = 8;

    void OnStart() override;
    void OnUpdate() override;

    void SwitchDirection();

    float DirectionTimeLeft() const { return directionTimeLeft; }

private:
    engine::Ref<Dogfight_PlayerMovement> movement;
    float directionTimeLeft = 4;
    std::vector<engine::Ref<Dogfight_PlayerMovement>> otherMovements;
    engine::Ref<Dogfight_PlayerMovement> myMovement;
};

} // namespace game
