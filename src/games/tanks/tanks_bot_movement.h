#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class Tanks_TankMovement;

// The computer's driver for the bot's tank: every few seconds it picks another tank at random and heads at full
// deflection for the point ten units ahead of or behind it that lies nearer the arena's centre, so it cuts across
// the other tank's line of travel without chasing it into the walls.
class Tanks_BotMovement : public engine::Component {
public:
    /// How far ahead of or behind the chosen tank the bot aims.
    static constexpr float kLineOfTravelReach = 10;

    float minDirectionTime = 2;
    float maxDirectionTime = 8;

    void OnStart() override;
    void OnUpdate() override;

    void SwitchDirection();

    /// The full-deflection steering input (x = world x, y = world z) from ownPosition towards the point
    /// kLineOfTravelReach ahead of or behind chosen, whichever lies nearer the world origin; false (input untouched)
    /// when ownPosition is that point.
    static bool HeadingAcrossLineOfTravel(const engine::Vec3& ownPosition, const engine::Transform& chosen,
                                          engine::Vec3& input);

    float DirectionTimeLeft() const { return directionTimeLeft; }

private:
    engine::Ref<Tanks_TankMovement> movement;
    float directionTimeLeft = 4;
    std::vector<engine::Ref<Tanks_TankMovement>> otherMovements;
    engine::Ref<Tanks_TankMovement> myMovement;
};

} // namespace game
