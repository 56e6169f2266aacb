#include "behaviours/rotate_around_in_steps.h"

#include "engine/core/random.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace game {

void RotateAroundInSteps::OnStart() {
    timeLeft = stepTime;
    if (randomizeDirection) {
        direction.x = engine::Random::Range(minDirection.x, maxDirection.x);
        direction.y = engine::Random::Range(minDirection.y, maxDirection.y);
        direction.z = engine::Random::Range(minDirection.z, maxDirection.z);
    }
}

void RotateAroundInSteps::OnUpdate() {
    timeLeft -= GetTime().deltaTime;
    if (timeLeft > 0) {
        return;
    }
    // The overshoot is dropped on purpose: one jump per frame at most keeps the rhythm readable on slow frames.
    timeLeft = stepTime;
    engine::Transform& transform = GetTransform();
    if (!ignoreParentRotation) {
        transform.Rotate(direction * angle, engine::Space::Self);
        return;
    }
    transform.SetRotation(lastRotation);
    transform.Rotate(direction * angle, engine::Space::World);
    lastRotation = transform.Rotation();
}

} // namespace game
