/*
 * Turns the object by frame time: speed 5 along a unit axis gives 300 degrees per second.
 */
#include "behaviours/rotate_around.h"

#include "engine/core/random.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace game {

void RotateAround::OnStart() {
    // Range leaves out 100, so half of the draws flip the sign.
    if (canInvertSpeed && engine::Random::Range(0, 100) <= 49) {
        speed = -speed;
    }
}

void RotateAround::OnUpdate() {
    GetTransform().Rotate(direction * speed * GetTime().deltaTime * 60.0f, engine::Space::Self);
}

} // namespace game
