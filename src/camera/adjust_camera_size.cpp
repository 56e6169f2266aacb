#include "camera/adjust_camera_size.h"

#include "behaviours/scene_data_fault.h"
#include "engine/graphics/camera.h"
#include "engine/scene/world.h"

namespace game {

void AdjustCameraSize::OnCreate() {
    auto* camera = GetComponent<engine::Camera>();
    if (camera == nullptr) {
        ThrowMissingPart("Camera");
    }
    // The camera's own output: the screen, or the picture it draws into.
    const glm::ivec2 screen = camera->OutputSize();
    const float screenAspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    const float needed = worldWidthInUnits / screenAspect * 0.5f;
    if (camera->orthographicSize < needed) {
        camera->orthographicSize = needed;
    }
}

} // namespace game
