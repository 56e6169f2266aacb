/*
 * Steers a crosshair by setting its body's velocity towards the nearest bird that belongs to the
 * same player. The target is kept between choices while its position is read anew every frame, so
 * a moving bird is followed. Firing is left to the crosshair itself.
 */
#include "games/waves/bird_hunt_bot.h"

#include "core/health_kill_to_score.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "games/waves/bird_hunt_cross_hair.h"

#include <limits>

namespace game {

void BirdHunt_Bot::OnStart() {
    if (auto* crossHair = GetComponent<BirdHunt_CrossHair>()) {
        crossHair_ = crossHair->RefTo(crossHair);
    }
}

void BirdHunt_Bot::OnUpdate() {
    const BirdHunt_CrossHair* crossHair = crossHair_.Get();
    auto* body = GetComponent<engine::Rigidbody2D>();
    if (crossHair == nullptr || body == nullptr) {
        return;
    }
    const engine::Vec3 me = GetTransform().Position();
    cooldown_ -= GetTime().deltaTime;
    // A target that has vanished is replaced at once instead of after the rest of the cooldown.
    if (cooldown_ <= 0 || target_.Get() == nullptr) {
        cooldown_ = decisionCooldown;
        // Cleared first, so a search that finds no bird leaves no target.
        target_ = {};
        float nearest = std::numeric_limits<float>::max();
        for (HealthKillToScore* bird : GetWorld().FindAll<HealthKillToScore>()) {
            if (bird->playerID != crossHair->myID) {
                continue;
            }
            const float distance = glm::length(bird->GetTransform().Position() - me);
            if (distance < nearest) {
                nearest = distance;
                target_ = engine::Ref<engine::Object>(&bird->GetObject());
            }
        }
    }
    const engine::Object* target = target_.Get();
    if (target == nullptr) {
        // The body would otherwise keep gliding at its last velocity.
        body->SetVelocity({0, 0});
        return;
    }
    const engine::Vec3 toTarget = target->GetTransform().Position() - me;
    const float distance = glm::length(toTarget);
    // Slow down on the last stretch so it settles over the bird instead of overshooting it.
    const float pace = distance < 0.5f ? speed * distance / 0.5f : speed;
    // At 0.25 units away and a speed of 5 the pace is 2.5. The tiny threshold avoids dividing by
    // zero when the crosshair is exactly on the bird.
    const engine::Vec3 velocity = distance > 1e-4f ? toTarget / distance * pace : engine::Vec3(0, 0, 0);
    body->SetVelocity({velocity.x, velocity.y});
}

} // namespace game
