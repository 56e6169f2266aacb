/*
 * Looks up the body at start and rescales its velocity on each update that finds it too fast.
 */
#include "behaviours/limit_velocity.h"

#include "behaviours/scene_data_fault.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"

namespace game {

void LimitVelocity::OnStart() {
    myPhysicsBody = GetComponent<engine::Rigidbody2D>();
}

void LimitVelocity::OnUpdate() {
    engine::Rigidbody2D* body = myPhysicsBody.Get();
    if (body == nullptr) {
        ThrowMissingPart("Rigidbody2D");
    }
    const engine::Vec2 velocity = body->Velocity();
    const float speed = glm::length(velocity);
    if (speed > maxVelocityMagnitude) {
        // With a maximum of 5, a velocity of (6, 8) has speed 10 and becomes (3, 4).
        body->SetVelocity(velocity / speed * maxVelocityMagnitude);
    }
}

} // namespace game
