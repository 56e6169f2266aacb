/*
 * Fires on a repeating timer and damages the targets under the crosshair that carry its player's
 * ID. A shot works in two passes, first collecting the targets hit and then applying damage, so
 * nothing is destroyed while the hits are still being read.
 */
#include "games/waves/bird_hunt_cross_hair.h"

#include "core/health_kill_to_score.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d_system.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace game {

namespace {

constexpr float kShotLength = 100;

} // namespace

void BirdHunt_CrossHair::OnUpdate() {
    currentShotCooldown -= GetTime().deltaTime;
    if (currentShotCooldown <= 0) {
        currentShotCooldown = maxShotCooldown;
        Shoot();
    }
}

void BirdHunt_CrossHair::Shoot() {
    const engine::Vec3 at = GetTransform().Position();
    auto& physics = GetWorld().GetSystem<engine::Physics2DSystem>();
    // Refs, not raw pointers: a hit may destroy a target that a later hit also names.
    std::vector<engine::Ref<HealthKillToScore>> targets;
    // With a zero direction the ray does not leave its origin, so it tests just the point at the
    // centre.
    for (const engine::RaycastHit2D& hit : physics.RaycastAll({at.x, at.y}, {0, 0}, kShotLength)) {
        if (auto* target = hit.collider->GetObject().GetComponent<HealthKillToScore>()) {
            targets.emplace_back(target);
        }
    }
    for (const engine::Ref<HealthKillToScore>& ref : targets) {
        HealthKillToScore* target = ref.Get();
        // The ref is empty if an earlier hit in this shot destroyed the target.
        if (target != nullptr && target->playerID == myID) {
            target->ApplyDamage(damage, myID);
        }
    }
}

} // namespace game
