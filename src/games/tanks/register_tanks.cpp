/*
 * Ties the Tanks components to the registry by name: each block gives a component's name and then
 * pairs strings with member pointers for its public fields and, where it has them, its callable
 * operations. Running state such as the spawner's slots or the elapsed time of the sudden-death
 * clock is not registered. A string and its member must be kept in step by hand, since the
 * compiler checks that the member exists but not that the string matches it.
 */
#include "games/tanks/register_tanks.h"

#include "core/player_health.h"
#include "engine/graphics/text_mesh.h"
#include "engine/path/register_path.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "games/tanks/tanks_bot_movement.h"
#include "games/tanks/tanks_health_bar.h"
#include "games/tanks/tanks_power_up_quick_shot.h"
#include "games/tanks/tanks_power_up_spawner.h"
#include "games/tanks/tanks_projectile.h"
#include "games/tanks/tanks_projectile_layers.h"
#include "games/tanks/tanks_projectile_path_builder.h"
#include "games/tanks/tanks_sudden_death.h"
#include "games/tanks/tanks_tank_movement.h"
#include "games/tanks/tanks_tank_shooting.h"
#include "games/tanks/tanks_tank_wreck.h"
#include "input/player_joystick_control_handler.h"

namespace game {

void RegisterTanks(engine::Registry& registry) {
    // The shells follow paths of the path layer; registering it again elsewhere is harmless.
    engine::RegisterPath(registry);

    // The fixed update returns at once while isMoving is false, and the two operations do nothing
    // but flip that flag. The speed in maxSpeed is per fixed step, so it has to be retuned if the
    // step length changes. An empty joystickControlHandler is filled on start from the same
    // object.
    registry.Component<Tanks_TankMovement>("Tanks_TankMovement")
        .Field("maxSpeed", &Tanks_TankMovement::maxSpeed)
        .Field("rotationSpeed", &Tanks_TankMovement::rotationSpeed)
        .Field("joystickControlHandler", &Tanks_TankMovement::joystickControlHandler)
        .Field("isMoving", &Tanks_TankMovement::isMoving)
        .Operation("StartMoving", &Tanks_TankMovement::StartMoving)
        .Operation("StopMoving", &Tanks_TankMovement::StopMoving);

    // Other components write some of these fields during play: a quick-shot pick-up overwrites
    // currentShotCooldown, and sudden death lowers both shotCooldown and currentShotCooldown.
    // Their registered values are therefore starting values, not constants.
    registry.Component<Tanks_TankShooting>("Tanks_TankShooting")
        .Field("projectileTemplate", &Tanks_TankShooting::projectileTemplate)
        .Field("projectileSpeed", &Tanks_TankShooting::projectileSpeed)
        .Field("projectileSpeedIncreasement", &Tanks_TankShooting::projectileSpeedIncreasement)
        .Field("maxProjectileSpeed", &Tanks_TankShooting::maxProjectileSpeed)
        .Field("shotCooldown", &Tanks_TankShooting::shotCooldown)
        .Field("currentShotCooldown", &Tanks_TankShooting::currentShotCooldown)
        .Field("cannonRotationSpeed", &Tanks_TankShooting::cannonRotationSpeed)
        .Field("quickShotsLeft", &Tanks_TankShooting::quickShotsLeft)
        .Field("tankTop", &Tanks_TankShooting::tankTop)
        .Field("tankCannon", &Tanks_TankShooting::tankCannon)
        .Field("gunPoint", &Tanks_TankShooting::gunPoint)
        .Field("target", &Tanks_TankShooting::target)
        .Field("pathTemplate", &Tanks_TankShooting::pathTemplate)
        .Operation("Shoot", &Tanks_TankShooting::Shoot)
        .Operation("AddQuickShots", &Tanks_TankShooting::AddQuickShots);

    // The two times bound the random wait between picks. SwitchDirection called by name picks a
    // new heading at once but leaves the running countdown as it is.
    registry.Component<Tanks_BotMovement>("Tanks_BotMovement")
        .Field("minDirectionTime", &Tanks_BotMovement::minDirectionTime)
        .Field("maxDirectionTime", &Tanks_BotMovement::maxDirectionTime)
        .Operation("SwitchDirection", &Tanks_BotMovement::SwitchDirection);

    // The id in myPlayerID names the player whose own tank the shell passes without harm. An empty
    // destroyParticleTemplate just means the shell ends without an effect.
    registry.Component<Tanks_Projectile>("Tanks_Projectile")
        .Field("myPlayerID", &Tanks_Projectile::myPlayerID)
        .Field("destroyParticleTemplate", &Tanks_Projectile::destroyParticleTemplate);

    registry.Component<Tanks_PowerUp_QuickShot>("Tanks_PowerUp_QuickShot")
        .Field("quickShotAmount", &Tanks_PowerUp_QuickShot::quickShotAmount)
        .Field("pickupParticlesTemplate", &Tanks_PowerUp_QuickShot::pickupParticlesTemplate);

    // Both fields are read once, in OnStart, so waypoints stored later do not change the path. An
    // empty list leaves the path component as it was.
    registry.Component<Tanks_ProjectilePathBuilder>("Tanks_ProjectilePathBuilder")
        .Field("closedLoop", &Tanks_ProjectilePathBuilder::closedLoop)
        .Field("waypoints", &Tanks_ProjectilePathBuilder::waypoints);

    // A maxPowerUps of 0 stops every drop. Since each spawn point holds at most one power-up, a
    // cap above the number of points has no further effect.
    registry.Component<Tanks_PowerUpSpawner>("Tanks_PowerUpSpawner")
        .Field("powerUpTemplate", &Tanks_PowerUpSpawner::powerUpTemplate)
        .Field("spawnPoints", &Tanks_PowerUpSpawner::spawnPoints)
        .Field("minSpawnTime", &Tanks_PowerUpSpawner::minSpawnTime)
        .Field("maxSpawnTime", &Tanks_PowerUpSpawner::maxSpawnTime)
        .Field("maxPowerUps", &Tanks_PowerUpSpawner::maxPowerUps)
        .Operation("StartGame", &Tanks_PowerUpSpawner::StartGame)
        .Operation("StopGame", &Tanks_PowerUpSpawner::StopGame);

    registry.Component<Tanks_TankWreck>("Tanks_TankWreck")
        .Field("explosionTemplate", &Tanks_TankWreck::explosionTemplate);

    // An empty myHealth is looked up on start, while an empty fill leaves the bar in place but
    // never rescaled.
    registry.Component<Tanks_HealthBar>("Tanks_HealthBar")
        .Field("myHealth", &Tanks_HealthBar::myHealth)
        .Field("fill", &Tanks_HealthBar::fill);

    // The clock does not run until StartGame is called, so that operation has to be triggered when
    // play begins.
    registry.Component<Tanks_SuddenDeath>("Tanks_SuddenDeath")
        .Field("suddenDeathAfter", &Tanks_SuddenDeath::suddenDeathAfter)
        .Field("suddenDeathShotCooldown", &Tanks_SuddenDeath::suddenDeathShotCooldown)
        .Field("clockText", &Tanks_SuddenDeath::clockText)
        .Field("suddenDeathText", &Tanks_SuddenDeath::suddenDeathText)
        .Operation("StartGame", &Tanks_SuddenDeath::StartGame)
        .Operation("StopGame", &Tanks_SuddenDeath::StopGame);

    // The rules are applied in OnCreate, so both fields need their values by then.
    registry.Component<Tanks_ProjectileLayers>("Tanks_ProjectileLayers")
        .Field("projectileLayer", &Tanks_ProjectileLayers::projectileLayer)
        .Field("passThroughLayers", &Tanks_ProjectileLayers::passThroughLayers);
}

} // namespace game
