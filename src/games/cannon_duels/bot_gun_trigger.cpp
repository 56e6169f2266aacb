/*
 * Gives the computer's cannon a chance to fire when an object with health in slot kBotPlayerID
 * enters the trigger. The chance is drawn once per entry, and a successful draw starts a routine
 * that waits before firing.
 */
#include "games/cannon_duels/bot_gun_trigger.h"

#include "core/health_kill_to_score.h"
#include "engine/core/random.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"
#include "games/cannon_duels/cannon_shooting_script.h"

namespace game {

void BotGunTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    const auto* target = other.GetObject().GetComponent<HealthKillToScore>();
    if (target == nullptr || target->playerID != kBotPlayerID) {
        return;
    }
    if (engine::Random::Range(0, 100) < kShootChance) {
        StartRoutine(ShootAfterDelay());
    }
}

engine::Routine BotGunTrigger::ShootAfterDelay() {
    co_await engine::WaitForSeconds(engine::Random::Range(0.2f, 0.7f));
    // Resolved only after the wait, since the cannon may have gone in the meantime; then no shot
    // follows.
    if (CannonShootingScript* cannon = botCannon.Get()) {
        cannon->TryToShoot();
    }
}

} // namespace game
