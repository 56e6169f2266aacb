/*
 * Looks up the main camera once on start, then turns the object to it on every update, passing the
 * camera's up so that the picture follows its roll.
 */
#include "behaviours/rotate_towards_camera.h"

#include "behaviours/scene_data_fault.h"
#include "engine/graphics/camera.h"
#include "engine/scene/object.h"

namespace game {

void RotateTowardsCamera::OnStart() {
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (camera == nullptr) {
        ThrowMissingPart("main camera");
    }
    cameraTransform = camera->GetObject().GetRef();
    engine::Vec3 scale = GetTransform().LocalScale();
    scale.x = -scale.x;
    GetTransform().SetLocalScale(scale);
}

void RotateTowardsCamera::OnUpdate() {
    // The reference is resolved anew each frame, since the camera's object may have gone.
    engine::Object* camera = cameraTransform.Get();
    if (camera == nullptr) {
        ThrowMissingPart("main camera");
    }
    GetTransform().LookAt(camera->GetTransform().Position(), camera->GetTransform().Up());
}

} // namespace game
