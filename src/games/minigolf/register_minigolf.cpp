/*
 * Lists the minigolf ball's fields and operations for the registry under their text names.
 */
#include "games/minigolf/register_minigolf.h"

#include "engine/scene/registry.h"
#include "games/minigolf/minigolf_ball.h"
#include "input/player_joystick_control_handler.h"

namespace game {

void RegisterMinigolf(engine::Registry& registry) {
    // The body reference and the rest watch are left out, since the ball sets both up itself.
    // ResetAim is listed beside ResetPosition because it makes the ball ready without moving it.
    registry.Component<Minigolf_Ball>("Minigolf_Ball")
        .Field("joystickControlHandler", &Minigolf_Ball::joystickControlHandler)
        .Field("aimObject", &Minigolf_Ball::aimObject)
        .Field("shootPower", &Minigolf_Ball::shootPower)
        .Field("canBeThrown", &Minigolf_Ball::canBeThrown)
        .Operation("MoveAimObjectWithJoystick", &Minigolf_Ball::MoveAimObjectWithJoystick)
        .Operation("ShootBallInAimDirection", &Minigolf_Ball::ShootBallInAimDirection)
        .Operation("ResetPosition", &Minigolf_Ball::ResetPosition)
        .Operation("ResetAim", &Minigolf_Ball::ResetAim);
}

} // namespace game
