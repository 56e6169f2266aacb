/*
 * Runs a shot from request to flying projectile. TryToShoot applies the one-projectile rule and
 * the PrepareShot hook, then Fire clones the template at the muzzle, passes on the owner, applies
 * the impulse and remembers the clone. That remembered handle is what the next TryToShoot tests.
 */
#include "games/cannon_duels/cannon_shooting_script.h"

#include "behaviours/scene_data_fault.h"
#include "core/player_id.h"
#include "core/player_score_damage_trigger.h"
#include "core/sprite_apply_player_color.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "input/player_control_handler.h"

namespace game {

void CannonShootingScript::TryToShoot() {
    if (onlyOneProjectileAllowed && currentProjectile.Get() != nullptr) {
        return;
    }
    // Asked only after the one-projectile check, so a blocked shot does not move the aim of a gun
    // that turns in PrepareShot.
    if (!PrepareShot()) {
        return;
    }
    Fire();
}

void CannonShootingScript::Fire() {
    const engine::Object* muzzle = gunEnd.Get();
    if (muzzle == nullptr) {
        ThrowMissingPart("gunEnd");
    }
    const engine::Object* source = projectileTemplate.Get();
    if (source == nullptr) {
        ThrowMissingPart("projectileTemplate");
    }
    const engine::Vec3 muzzlePosition = muzzle->GetTransform().Position();
    engine::Object& projectile = GetWorld().Clone(*source, muzzlePosition, engine::Quat(1, 0, 0, 0));
    HandOverOwner(projectile);
    if (auto* body = projectile.GetComponent<engine::Rigidbody2D>()) {
        // The offset is not normalised, so barrel length counts towards the power: a muzzle 0.5
        // units right of the pivot with a scale of 30 gives an impulse of (15, 0).
        const engine::Vec3 barrel = muzzlePosition - GetTransform().Position();
        body->AddForce(engine::Vec2(barrel.x, barrel.y) * ImpulseScale(), engine::ForceMode2D::Impulse);
    }
    currentProjectile = engine::Ref<engine::Object>(&projectile);
}

// Colour and score take their ID from the control handler, while the projectile's PlayerID is
// copied from the cannon's own PlayerID. The two lookups are independent, and whatever is missing
// on either side leaves the projectile with the template's value.
void CannonShootingScript::HandOverOwner(engine::Object& projectile) const {
    // The bot's handler is switched off so that it neither binds a button nor switches the cannon off; its
    // player ID still names the owner.
    if (const auto* handler = GetObject().GetComponentInParent<PlayerControlHandler>()) {
        if (auto* tint = projectile.GetComponent<SpriteApplyPlayerColor>()) {
            tint->myPlayerID = handler->myPlayerID;
        }
        if (auto* damage = projectile.GetComponent<PlayerScoreDamageTrigger>()) {
            damage->myPlayerID = handler->myPlayerID;
        }
    }
    if (auto* projectileID = projectile.GetComponent<PlayerID>()) {
        if (const auto* ownID = GetObject().GetComponentInParent<PlayerID>()) {
            projectileID->SetID(ownID->myID);
        }
    }
}

} // namespace game
