/*
 * Saves the starting rotation, then on each update carries the object around the target's position
 * by an angle of speed * deltaTime.
 */
#include "behaviours/orbit_around_object.h"

#include "behaviours/scene_data_fault.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"

namespace game {

void OrbitAroundObject::OnStart() {
    initialRotation = GetTransform().Rotation();
}

void OrbitAroundObject::OnUpdate() {
    engine::Object* centre = objectToOrbit.Get();
    if (centre == nullptr) {
        ThrowMissingPart("objectToOrbit");
    }
    engine::Transform& transform = GetTransform();
    transform.RotateAround(centre->GetTransform().Position(), engine::Vec3(0, 0, 1), speed * GetTime().deltaTime);
    // Comes after RotateAround so that a turn from that call does not remain.
    transform.SetRotation(initialRotation);
}

} // namespace game
