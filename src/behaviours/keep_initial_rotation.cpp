/*
 * Stores the rotation at start and writes it back on every update, undoing turns made in between.
 */
#include "behaviours/keep_initial_rotation.h"

#include "engine/scene/transform.h"

namespace game {

void KeepInitialRotation::OnStart() {
    initialRotation = GetTransform().Rotation();
}

void KeepInitialRotation::OnUpdate() {
    GetTransform().SetRotation(initialRotation);
}

} // namespace game
