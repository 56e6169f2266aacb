/*
 * Makes the Dogfight components known to the engine's registry, each with the fields and
 * operations offered by name. The names are string literals apart from the C++ identifiers, so
 * renaming a member leaves its registered name as it was, and a new public field stays unknown to
 * the registry until it is added here.
 */
#include "games/dogfight/register_dogfight.h"

#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "games/dogfight/dogfight_bot_movement.h"
#include "games/dogfight/dogfight_player_movement.h"
#include "games/dogfight/dogfight_player_shooting.h"
#include "games/dogfight/dogfight_projectile.h"
#include "input/player_joystick_control_handler.h"

namespace game {

void RegisterDogfight(engine::Registry& registry) {
    registry.Component<Dogfight_PlayerMovement>("Dogfight_PlayerMovement")
        .Field("maxSpeed", &Dogfight_PlayerMovement::maxSpeed)
        .Field("rotationSpeed", &Dogfight_PlayerMovement::rotationSpeed)
        .Field("joystickControlHandler", &Dogfight_PlayerMovement::joystickControlHandler)
        .Field("isMoving", &Dogfight_PlayerMovement::isMoving)
        .Field("currentSpeedVector", &Dogfight_PlayerMovement::currentSpeedVector)
        .Field("upVector", &Dogfight_PlayerMovement::upVector)
        .Operation("StartMoving", &Dogfight_PlayerMovement::StartMoving);

    // The running cooldown and the current target are left out: they are private state that
    // OnUpdate and DetectTarget rebuild during play.
    registry.Component<Dogfight_PlayerShooting>("Dogfight_PlayerShooting")
        .Field("shotTemplate", &Dogfight_PlayerShooting::shotTemplate)
        .Field("shotForce", &Dogfight_PlayerShooting::shotForce)
        .Field("gunEnd", &Dogfight_PlayerShooting::gunEnd)
        .Field("gunEnd2", &Dogfight_PlayerShooting::gunEnd2)
        .Field("maxShotCooldown", &Dogfight_PlayerShooting::maxShotCooldown)
        .Operation("Shoot", &Dogfight_PlayerShooting::Shoot);

    registry.Component<Dogfight_Projectile>("Dogfight_Projectile")
        .Field("myPlayerID", &Dogfight_Projectile::myPlayerID)
        .Field("destroyParticleTemplate", &Dogfight_Projectile::destroyParticleTemplate)
        .Operation("SetPlayerID", &Dogfight_Projectile::SetPlayerID);

    // The two times bound the random interval between turns. The first countdown is not covered by
    // them: it starts from the fixed 4 seconds in the class.
    registry.Component<Dogfight_BotMovement>("Dogfight_BotMovement")
        .Field("minDirectionTime", &Dogfight_BotMovement::minDirectionTime)
        .Field("maxDirectionTime", &Dogfight_BotMovement::maxDirectionTime)
        .Operation("SwitchDirection", &Dogfight_BotMovement::SwitchDirection);
}

} // namespace game
