/*
 * Remembers the z angle at start and on each update replaces only that one of the current Euler
 * angles.
 */
#include "behaviours/keep_z_rotation.h"

#include "engine/scene/transform.h"

namespace game {

void KeepZRotation::OnStart() {
    initialZRotation = GetTransform().EulerAngles().z;
}

void KeepZRotation::OnUpdate() {
    engine::Vec3 angles = GetTransform().EulerAngles();
    angles.z = initialZRotation;
    GetTransform().SetEulerAngles(angles);
}

} // namespace game
