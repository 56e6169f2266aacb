/*
 * Lets a climber rise through platforms by switching its object's layer. While it climbs it is on
 * passLayer, whose contacts with platformLayer are turned off in the physics system; it goes back
 * to its starting layer when it has stopped rising and its box is clear of the platforms. The
 * climbers of a world share that contact rule: each one sets it on start, and it is lifted when
 * the last of them is destroyed.
 */
#include "games/waves/jump_race_jump_through.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/waves/sticky_platform.h"

#include <cmath>

namespace game {

namespace {

// Upward speed above which the climber counts as rising; resting bodies jitter around zero.
constexpr float kRisingSpeed = 0.05f;

bool BoxesOverlap(const engine::Bounds& a, const engine::Bounds& b) {
    // Strict comparison, so boxes that only touch do not overlap: with half heights 0.5 and 0.1,
    // centres 0.6 apart are clear and 0.5 apart are not.
    return std::fabs(a.center.x - b.center.x) < a.extents.x + b.extents.x &&
           std::fabs(a.center.y - b.center.y) < a.extents.y + b.extents.y;
}

} // namespace

void JumpRace_JumpThrough::OnStart() {
    // Taken before the first switch, as this is the only record of the layer to return to.
    solidLayer_ = GetObject().layer;
    started_ = true;
    GetWorld().GetSystem<engine::Physics2DSystem>().Layers().IgnoreLayerCollision(passLayer, platformLayer, true);
}

bool JumpRace_JumpThrough::PassingThrough() const {
    return GetObject().layer == passLayer;
}

bool JumpRace_JumpThrough::OverlapsAPlatform() const {
    const auto* own = GetComponent<engine::Collider2D>();
    if (own == nullptr) {
        return false;
    }
    const engine::Bounds box = own->GetBounds();
    for (const StickyPlatform* platform : GetWorld().FindAll<StickyPlatform>()) {
        const auto* collider = platform->GetComponent<engine::Collider2D>();
        if (collider != nullptr && platform->GetObject().layer == platformLayer &&
            BoxesOverlap(box, collider->GetBounds())) {
            return true;
        }
    }
    return false;
}

void JumpRace_JumpThrough::OnFixedUpdate() {
    const auto* body = GetComponent<engine::Rigidbody2D>();
    if (body == nullptr) {
        return;
    }
    if (body->Velocity().y > kRisingSpeed) {
        GetObject().layer = passLayer;
    } else if (PassingThrough() && !OverlapsAPlatform()) {
        // Slowing down at the peak is not enough: turning solid while inside a platform would make
        // the physics push the climber out of it.
        GetObject().layer = solidLayer_;
    }
}

void JumpRace_JumpThrough::OnDestroy() {
    // A climber that never started has not set the contact rule, so it leaves it alone.
    if (!started_) {
        return;
    }
    for (const JumpRace_JumpThrough* other : GetWorld().FindAll<JumpRace_JumpThrough>(true)) {
        if (other != this && !other->GetObject().IsDestroyed()) {
            return;
        }
    }
    // The last climber gone: later scenes find the two layers touching as before.
    if (auto* physics = GetWorld().FindSystem<engine::Physics2DSystem>()) {
        physics->Layers().IgnoreLayerCollision(passLayer, platformLayer, false);
    }
}

} // namespace game
