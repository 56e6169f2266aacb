/*
 * After the regular updates the bar is put back at its starting offset and given the identity
 * rotation, then its fill is rescaled if the health fraction changed.
 */
#include "games/tanks/tanks_health_bar.h"

#include "core/player_health.h"
#include "engine/scene/object.h"

#include <algorithm>

namespace game {

void Tanks_HealthBar::OnStart() {
    if (!myHealth) {
        myHealth = GetObject().GetComponentInParent<PlayerHealth>();
    }
    offset_ = GetTransform().LocalPosition();
}

void Tanks_HealthBar::OnLateUpdate() {
    engine::Transform& own = GetTransform();
    if (const engine::Transform* parent = own.Parent()) {
        // The offset is added along world axes, not the parent's, so a turning hull does not swing
        // the bar around.
        own.SetPosition(parent->Position() + offset_);
    }
    own.SetRotation(engine::Quat(1, 0, 0, 0));
    const PlayerHealth* health = myHealth.Get();
    engine::Object* bar = fill.Get();
    if (health == nullptr || bar == nullptr) {
        return;
    }
    const float fraction = std::clamp(health->GetHealthPercentage(), 0.0f, 1.0f);
    // The initial -1 lies outside the clamped range, so the first valid reading is always drawn.
    if (fraction == shown_) {
        return;
    }
    shown_ = fraction;
    engine::Transform& transform = bar->GetTransform();
    const engine::Vec3 scale = transform.LocalScale();
    transform.SetLocalScale(engine::Vec3(fraction, scale.y, scale.z));
}

} // namespace game
