/*
 * Converts a stick's push in two steps, through the rectangle's transform and then along the
 * camera's right and up axes.
 */
#include "input/joystick_screen_direction.h"

#include "engine/graphics/camera.h"
#include "engine/ui/rect_transform.h"
#include "input/ui_player_control_joystick.h"

namespace game {

engine::Vec3 JoystickDirectionOnScreen(const UIPlayerControlJoystick& joystick, const engine::Camera* camera) {
    const engine::Vec3 input = joystick.inputVector;
    const auto* rect = joystick.GetComponent<engine::RectTransform>();
    const float deflection = glm::length(engine::Vec2(input.x, input.y));
    if (rect == nullptr || camera == nullptr || deflection <= 1e-6f) {
        return input;
    }
    // The stick's direction on screen (pixels run down), then the world direction the camera shows that way.
    const engine::Vec2 onScreen = rect->LocalToScreen().ApplyVector(engine::Vec2(input.x, input.y));
    const engine::CameraView view = camera->View();
    // Up is subtracted because screen y grows downwards, so an onScreen of (0, -1) gives +view.up.
    const engine::Vec3 world = view.right * onScreen.x - view.up * onScreen.y;
    const float length = glm::length(world);
    if (length <= 1e-6f) {
        return input;
    }
    // Dividing by length removes any scale from the transform, so a deflection of 0.5 returns a
    // vector 0.5 long.
    return world * (deflection / length);
}

} // namespace game
