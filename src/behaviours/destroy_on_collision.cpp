/*
 * Both contact callbacks pass the other object to one routine, which checks its tag, clones the
 * optional effect and then destroys the component's own object. With destoyLater set, the object
 * is first hidden and taken out of the physics simulation, and the destroy call gets waitingTime
 * as its delay.
 */
#include "behaviours/destroy_on_collision.h"

#include "behaviours/drawing_switches.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/world.h"

namespace game {

void DestroyOnCollision::OnCollisionEnter2D(const engine::Collision2D& collision) {
    EndOnContactWith(collision.GetObject());
}

void DestroyOnCollision::OnTriggerEnter2D(engine::Collider2D& other) {
    EndOnContactWith(other.GetObject());
}

void DestroyOnCollision::EndOnContactWith(const engine::Object& other) {
    if (other.tag != tagToDestroyOn) {
        return;
    }
    engine::World& world = GetWorld();
    if (const engine::Object* particles = optionalDeathParticles.Get()) {
        world.Clone(*particles, GetTransform().Position(), engine::Quat(1, 0, 0, 0));
    }
    if (!destoyLater) {
        world.Destroy(GetObject());
        return;
    }
    // Hiding comes first so that the object does not stay on screen while waitingTime runs.
    MakeObjectInvisible();
    world.Destroy(GetObject(), waitingTime);
}

// Parts the object lacks are skipped, so this also works on an object without a sprite or body.
void DestroyOnCollision::MakeObjectInvisible() {
    engine::Object& object = GetObject();
    if (auto* collider = object.GetComponent<engine::Collider2D>()) {
        collider->SetEnabled(false);
    }
    SwitchOffSpriteDrawing(object);
    if (auto* body = object.GetComponent<engine::Rigidbody2D>()) {
        body->SetSimulated(false);
    }
    if (stopAttachedParticles) {
        // The effect finishes its current cycle instead of vanishing mid-burst.
        StopParticleLooping(object);
    }
}

} // namespace game
