#include "behaviours/move_in_direction.h"

#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace game {

void MoveInDirection::OnUpdate() {
    const float dt = GetTime().deltaTime;
    GetTransform().Translate(direction * (speed + temporarySpeedBoost) * dt, engine::Space::Self);
    // Only a positive boost wears off; a negative one keeps slowing the object until something adds it back.
    if (temporarySpeedBoost > 0) {
        temporarySpeedBoost -= dt * speedBoostReduction;
        if (temporarySpeedBoost <= 0) {
            temporarySpeedBoost = 0;
        }
    }
}

void MoveInDirection::AddTemporarySpeedBoost(float value) {
    temporarySpeedBoost += value;
}

void MoveInDirection::InvertDirection() {
    direction = -direction;
}

} // namespace game
