/*
 * Each update steps towards the target by at most moveSpeed * deltaTime; a newly set target
 * redirects the next step.
 */
#include "behaviours/move_to_position.h"

#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace game {

void MoveToPosition::OnUpdate() {
    engine::Transform& transform = GetTransform();
    transform.SetPosition(engine::MoveTowards(transform.Position(), targetPosition, moveSpeed * GetTime().deltaTime));
}

void MoveToPosition::SetTargetPosition(const engine::Vec3& pos) {
    targetPosition = pos;
}

} // namespace game
