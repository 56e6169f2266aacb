#include "games/snake_curves/register_snake_curves.h"

#include "engine/scene/registry.h"
#include "games/snake_curves/snake_curves_bot.h"
#include "games/snake_curves/snake_curves_collider_creation.h"
#include "games/snake_curves/snake_curves_snake_movement.h"

namespace game {

void RegisterSnakeCurves(engine::Registry& registry) {
    using Movement = SnakeCurves_SnakeMovement;
    registry.Enum<Movement::SnakeDirection>(
        "SnakeDirection", {{"Left", Movement::SnakeDirection::Left}, {"Right", Movement::SnakeDirection::Right}});
    registry.Component<Movement>("SnakeCurves_SnakeMovement")
        .Field("speed", &Movement::speed)
        .Field("rotationPerSecond", &Movement::rotationPerSecond)
        .Field("myDirection", &Movement::myDirection)
        .Operation("SetMoveLeft", &Movement::SetMoveLeft)
        .Operation("SetMoveRight", &Movement::SetMoveRight)
        .Operation("Move", &Movement::Move)
        .Operation("Rotate", &Movement::Rotate);
    registry.Component<SnakeCurves_ColliderCreation>("SnakeCurves_ColliderCreation")
        .Field("curveTemplate", &SnakeCurves_ColliderCreation::curveTemplate)
        .Field("minDist", &SnakeCurves_ColliderCreation::minDist)
        .Field("minDuration", &SnakeCurves_ColliderCreation::minDuration)
        .Field("maxDuration", &SnakeCurves_ColliderCreation::maxDuration)
        .Field("pauseTime", &SnakeCurves_ColliderCreation::pauseTime);
    registry.Component<SnakeCurves_Bot>("SnakeCurves_Bot")
        .Field("whiskersDistance", &SnakeCurves_Bot::whiskersDistance)
        .Field("whiskersPerSide", &SnakeCurves_Bot::whiskersPerSide)
        .Field("maxDecisionCooldown", &SnakeCurves_Bot::maxDecisionCooldown);
}

} // namespace game
