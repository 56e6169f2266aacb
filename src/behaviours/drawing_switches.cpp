/*
 * Looks up one graphics component and changes a single flag on it, doing nothing when there is
 * none. The sprite must sit on the object itself.
 */
#include "behaviours/drawing_switches.h"

#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"

namespace game {

void SwitchOffSpriteDrawing(engine::Object& object) {
    if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) {
        sprite->SetEnabled(false);
    }
}

void StopParticleLooping(engine::Object& object) {
    if (auto* particles = object.GetComponentInChildren<engine::ParticleSystem>()) {
        particles->looping = false;
    }
}

} // namespace game
