/*
 * Takes hit points from a target and pays out score when they run out. OnCreate draws a player ID
 * from the ledger and passes it to the tint. A trigger hit reads shooter and damage from the
 * projectile and goes through ApplyDamage, where the flags decide who can hurt the target and who
 * gets points.
 */
#include "core/health_kill_to_score.h"

#include "core/match_access.h"
#include "core/player_score_damage_trigger.h"
#include "core/score_manager.h"
#include "core/sprite_apply_player_color.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/world.h"

namespace game {

void HealthKillToScore::OnCreate() {
    if (ScoreManager* ledger = Ledger()) {
        playerID = ledger->GetNewPlayerID();
    }
    if (auto* tint = GetComponent<SpriteApplyPlayerColor>()) {
        tint->myPlayerID = playerID;
    }
}

void HealthKillToScore::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Object& projectile = other.GetObject();
    if (projectile.tag != "Player") {
        return;
    }
    const PlayerScoreDamageTrigger* hit = projectile.GetComponent<PlayerScoreDamageTrigger>();
    if (hit == nullptr) {
        return;
    }
    const int shooter = hit->myPlayerID;
    ApplyDamage(hit->damage, shooter);
    // With both flags at their defaults each hit uses up the projectile, even one the target is
    // immune to.
    if ((destroyMyIDProjectiles && shooter == playerID) || destroyAllProjectiles) {
        GetWorld().Destroy(projectile);
    }
}

void HealthKillToScore::ApplyDamage(float value, int fromPlayerID) {
    // A target already on its way out must not score a second time when several hits land in one step.
    if (GetObject().IsDestroyed()) {
        return;
    }
    // Health 1 hit three times for 0.4 goes to 0.6, 0.2 and then below zero, which destroys the
    // target.
    if (!immuneToOtherPlayers || fromPlayerID == playerID) {
        health -= value;
    }
    if (health > 0.0f) {
        return;
    }
    if (ScoreManager* ledger = Ledger()) {
        if (fromPlayerID == playerID) {
            ledger->IncreasePlayerScore(fromPlayerID, scoreValue);
        } else {
            // The two flags are independent: with both set, player 2 destroying player 0's target
            // pays both players.
            if (everyoneCanScore) {
                ledger->IncreasePlayerScore(fromPlayerID, scoreValueToOtherPlayer);
            }
            if (otherPlayersCanIncreaseMyIDScore) {
                ledger->IncreasePlayerScore(playerID, scoreValue);
            }
        }
    }
    if (const engine::Object* effect = optionalDeathParticle.Get()) {
        GetWorld().Clone(*effect, GetTransform().Position(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    GetWorld().Destroy(GetObject());
}

} // namespace game
