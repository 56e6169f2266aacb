/*
 * Watches along the turret's own right axis with a ray cast at short random intervals and
 * sometimes fires when it meets a target in slot kBotPlayerID. One endless routine does the
 * looking; each decision to fire starts a separate routine with its own reaction time.
 */
#include "games/cannon_duels/turret_cannons_bot.h"

#include "core/health_kill_to_score.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics2d_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/cannon_duels/cannon_shooting_script.h"

namespace game {

void TurretCannons_Bot::OnStart() {
    StartRoutine(KeepLooking());
}

engine::Routine TurretCannons_Bot::KeepLooking() {
    while (true) {
        co_await engine::WaitForSeconds(engine::Random::Range(0.05f, 0.12f));
        LookOnce();
    }
}

void TurretCannons_Bot::LookOnce() {
    const engine::Vec3 origin = GetTransform().Position();
    const engine::Vec3 along = GetTransform().Right();
    const engine::RaycastHit2D hit = GetWorld().GetSystem<engine::Physics2DSystem>().Raycast(
        engine::Vec2(origin.x, origin.y), engine::Vec2(along.x, along.y), kSightDistance);
    if (!hit) {
        return;
    }
    engine::Object& seen = hit.collider->GetObject();
    engine::Log::Info(seen.name);
    const auto* target = seen.GetComponent<HealthKillToScore>();
    if (target == nullptr || target->playerID != kBotPlayerID) {
        return;
    }
    // Drawn on every look, so a target that stays in the ray gets repeated chances, and a new
    // reaction can start while an earlier one is still waiting.
    if (engine::Random::Range(0, 100) < kShootChance) {
        StartRoutine(ShootAfterReaction());
    }
}

engine::Routine TurretCannons_Bot::ShootAfterReaction() {
    co_await engine::WaitForSeconds(engine::Random::Range(0.05f, 0.08f));
    // The cannon may have gone during the wait, so the handle is resolved here.
    if (CannonShootingScript* cannon = botCannon.Get()) {
        cannon->TryToShoot();
    }
}

} // namespace game
