/*
 * Gives the registry a text name and a member pointer for each field and operation listed here for
 * the free-throw ball and its computer opponent.
 */
#include "games/free_throws/register_free_throws.h"

#include "engine/scene/registry.h"
#include "games/free_throws/free_throws_ball.h"
#include "games/free_throws/free_throws_bot.h"
#include "input/player_joystick_control_handler.h"

namespace game {

void RegisterFreeThrows(engine::Registry& registry) {
    registry.Component<FreeThrows_Ball>("FreeThrows_Ball")
        .Field("joystickControlHandler", &FreeThrows_Ball::joystickControlHandler)
        .Field("aimObject", &FreeThrows_Ball::aimObject)
        .Field("shootPower", &FreeThrows_Ball::shootPower)
        .Field("canBeThrown", &FreeThrows_Ball::canBeThrown)
        .Operation("MoveAimObjectWithJoystick", &FreeThrows_Ball::MoveAimObjectWithJoystick)
        .Operation("ShootBallInAimDirection", &FreeThrows_Ball::ShootBallInAimDirection)
        .Operation("ResetPosition", &FreeThrows_Ball::ResetPosition);
    // Only the two object references are listed: the bot has no operations, because its throwing
    // routine is private and it is driven by its start and collision callbacks.
    registry.Component<FreeThrows_Bot>("FreeThrows_Bot")
        .Field("basketObject", &FreeThrows_Bot::basketObject)
        .Field("aimObject", &FreeThrows_Bot::aimObject);
}

} // namespace game
