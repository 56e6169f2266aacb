/*
 * Describes the cannon components to the engine's registry: the name of each, its fields and the
 * operations that can be called on it. Both guns go through one template because they share the
 * fields and the entry point of CannonShootingScript; the other components are registered one by
 * one. The strings stand apart from the C++ identifiers, so renaming a member here does not rename
 * its registered counterpart.
 */
#include "games/cannon_duels/register_cannon_duels.h"

#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "games/cannon_duels/bot_gun_trigger.h"
#include "games/cannon_duels/cannon_shooting_script.h"
#include "games/cannon_duels/shoot_out_ball_layers.h"
#include "games/cannon_duels/shoot_out_cannon.h"
#include "games/cannon_duels/shoot_out_cannon_bot.h"
#include "games/cannon_duels/shoot_out_cannon_shooting.h"
#include "games/cannon_duels/turret_cannons_bot.h"

namespace game {

namespace {

// After the cannons are placed at their seats (ArenaSeatPlacement), so that the first aim sees the final places.
constexpr int kShootOutCannonOrder = 20;

// The members belong to CannonShootingScript, so a plain &Base::gunEnd has the type of a Base
// member pointer even when Gun is a derived class. The casts turn each one into a member pointer
// of Gun. TryToShoot is not virtual but calls the virtual PrepareShot and ImpulseScale, so the
// same operation gives each gun its own behaviour.
template <typename Gun> void RegisterGun(engine::Registry& registry, const char* name) {
    using Base = CannonShootingScript;
    registry.Component<Gun>(name)
        .Field("gunEnd", static_cast<engine::Ref<engine::Object> Gun::*>(&Base::gunEnd))
        .Field("firePower", static_cast<float Gun::*>(&Base::firePower))
        .Field("projectileTemplate", static_cast<engine::Prefab Gun::*>(&Base::projectileTemplate))
        .Field("onlyOneProjectileAllowed", static_cast<bool Gun::*>(&Base::onlyOneProjectileAllowed))
        .Operation("TryToShoot", static_cast<void (Gun::*)()>(&Base::TryToShoot));
}

} // namespace

void RegisterCannonDuels(engine::Registry& registry) {
    RegisterGun<CannonShootingScript>(registry, "CannonShootingScript");
    RegisterGun<ShootOut_CannonShooting>(registry, "ShootOut_CannonShooting");

    // The operation LookTowardsNextCannon is bound to the void wrapper LookTowardsNext, not to the
    // method of the same name, which returns bool.
    registry.Component<ShootOut_Cannon>("ShootOut_Cannon")
        .Field("otherCannons", &ShootOut_Cannon::otherCannons)
        .Field("currentIndex", &ShootOut_Cannon::currentIndex)
        .Field("currentTarget", &ShootOut_Cannon::currentTarget)
        .Operation("LookTowardsNextCannon", &ShootOut_Cannon::LookTowardsNext)
        .ExecutionOrder(kShootOutCannonOrder);

    // Only the bounds of the random wait are registered; the running countdown is private and
    // starts from its own default.
    registry.Component<ShootOut_Cannon_Bot>("ShootOut_Cannon_Bot")
        .Field("minShootCountdown", &ShootOut_Cannon_Bot::minShootCountdown)
        .Field("maxShootCountdown", &ShootOut_Cannon_Bot::maxShootCountdown);

    registry.Component<ShootOut_BallLayers>("ShootOut_BallLayers")
        .Field("ballLayer", &ShootOut_BallLayers::ballLayer)
        .Field("passThroughLayers", &ShootOut_BallLayers::passThroughLayers);

    registry.Component<TurretCannons_Bot>("TurretCannons_Bot").Field("botCannon", &TurretCannons_Bot::botCannon);

    registry.Component<BotGunTrigger>("BotGunTrigger").Field("botCannon", &BotGunTrigger::botCannon);
}

} // namespace game
