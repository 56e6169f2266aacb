/*
 * Describes the snake game's four components to the registry: steering, trail building, the
 * computer's decisions and the starting places. The steering direction is listed as an enum as
 * well, since it is a field of the movement component.
 */
#include "games/snake_curves/register_snake_curves.h"

#include "engine/scene/registry.h"
#include "games/snake_curves/snake_curves_bot.h"
#include "games/snake_curves/snake_curves_collider_creation.h"
#include "games/snake_curves/snake_curves_snake_movement.h"
#include "games/snake_curves/snake_curves_start_places.h"

namespace game {

namespace {

// After the walls are placed and the players who do not take part are switched off, both on start.
constexpr int kStartPlacesOrder = 100;

} // namespace

void RegisterSnakeCurves(engine::Registry& registry) {
    using Movement = SnakeCurves_SnakeMovement;
    // The two texts stand for the values of myDirection, the field that SnakeCurves_Bot also
    // writes when it picks a side.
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
    // These values shape the trail: a point is added once the head is minDist away from the last
    // one, a piece lasts a random time between the two durations, and pauseTime is the gap after
    // it. The class defaults give 4 to 6 seconds of trail, then 1.5 seconds open.
    registry.Component<SnakeCurves_ColliderCreation>("SnakeCurves_ColliderCreation")
        .Field("curveTemplate", &SnakeCurves_ColliderCreation::curveTemplate)
        .Field("minDist", &SnakeCurves_ColliderCreation::minDist)
        .Field("minDuration", &SnakeCurves_ColliderCreation::minDuration)
        .Field("maxDuration", &SnakeCurves_ColliderCreation::maxDuration)
        .Field("pauseTime", &SnakeCurves_ColliderCreation::pauseTime);
    // The running countdown is private and not listed. It starts at 1, so the first decision comes
    // after about a second, whatever maxDecisionCooldown says.
    registry.Component<SnakeCurves_Bot>("SnakeCurves_Bot")
        .Field("whiskersDistance", &SnakeCurves_Bot::whiskersDistance)
        .Field("whiskersPerSide", &SnakeCurves_Bot::whiskersPerSide)
        .Field("maxDecisionCooldown", &SnakeCurves_Bot::maxDecisionCooldown);
    // Alone among the four, this component is given an execution order, because it depends on what
    // others do on start.
    registry.Component<SnakeCurves_StartPlaces>("SnakeCurves_StartPlaces")
        .Field("snakes", &SnakeCurves_StartPlaces::snakes)
        .Field("topBorder", &SnakeCurves_StartPlaces::topBorder)
        .Field("bottomBorder", &SnakeCurves_StartPlaces::bottomBorder)
        .Field("leftBorder", &SnakeCurves_StartPlaces::leftBorder)
        .Field("rightBorder", &SnakeCurves_StartPlaces::rightBorder)
        .Field("ringScale", &SnakeCurves_StartPlaces::ringScale)
        .Field("headingOffset", &SnakeCurves_StartPlaces::headingOffset)
        .Field("firstPlaceAngle", &SnakeCurves_StartPlaces::firstPlaceAngle)
        .Operation("PlaceSnakes", &SnakeCurves_StartPlaces::PlaceSnakes)
        .ExecutionOrder(kStartPlacesOrder);
}

} // namespace game
