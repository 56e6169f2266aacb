/*
 * Counts down by frame time and, on reaching zero, turns the cannon and asks its gun to shoot.
 */
#include "games/cannon_duels/shoot_out_cannon_bot.h"

#include "behaviours/scene_data_fault.h"
#include "engine/core/random.h"
#include "engine/scene/time.h"
#include "games/cannon_duels/shoot_out_cannon.h"
#include "games/cannon_duels/shoot_out_cannon_shooting.h"

namespace game {

void ShootOut_Cannon_Bot::OnUpdate() {
    remainingCountdown -= GetTime().deltaTime;
    if (remainingCountdown > 0) {
        return;
    }
    // Replaces the countdown instead of adding to it, so even a long frame makes one attempt, and
    // a refused shot waits a full interval too.
    remainingCountdown = engine::Random::Range(minShootCountdown, maxShootCountdown);
    auto* cannon = GetComponent<ShootOut_Cannon>();
    auto* gun = GetComponent<ShootOut_CannonShooting>();
    if (cannon == nullptr || gun == nullptr) {
        ThrowMissingPart("ShootOut_Cannon and ShootOut_CannonShooting");
    }
    cannon->LookTowardsNextCannon();
    gun->TryToShoot();
}

} // namespace game
