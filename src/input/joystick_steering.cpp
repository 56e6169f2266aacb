/*
 * Maps a stick's push to a direction on the horizontal plane through the main camera, and turns a
 * rotation towards such a direction by a limited step.
 */
#include "input/joystick_steering.h"

#include "engine/graphics/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "input/ui_player_control_joystick.h"

#include <cmath>

namespace game {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

} // namespace

engine::Vec3 SteeringFromJoystick(const UIPlayerControlJoystick& joystick) {
    const engine::Vec3 input = joystick.inputVector;
    const auto* rect = joystick.GetComponent<engine::RectTransform>();
    const engine::Camera* camera = engine::Camera::Main(joystick.GetWorld());
    const float deflection = glm::length(engine::Vec2(input.x, input.y));
    if (rect == nullptr || camera == nullptr || deflection <= 1e-6f) {
        return input;
    }
    // The stick's direction on screen (pixels run down), then the world direction the camera shows that way.
    const engine::Vec2 onScreen = rect->LocalToScreen().ApplyVector(engine::Vec2(input.x, input.y));
    const engine::CameraView view = camera->View();
    engine::Vec3 world = view.right * onScreen.x - view.up * onScreen.y;
    // Flattening onto the floor shortens the vector when the camera is tilted, so the length is
    // measured afterwards and scaled back to the deflection.
    world.y = 0;
    const float length = glm::length(world);
    if (length <= 1e-6f) {
        return input;
    }
    world *= deflection / length;
    // World z moves into y, so (0.6, 0, 0.8) becomes (0.6, 0.8, 0).
    return engine::Vec3(world.x, world.z, 0);
}

engine::Quat TurnTowardsSteering(const engine::Quat& current, const engine::Vec3& input, float maxDegrees) {
    // With x as the first argument the angle runs from +y towards +x, so input (1, 0) gives 90
    // degrees.
    const float heading = std::atan2(input.x, input.y) * kRadiansToDegrees;
    return engine::RotateTowards(current, engine::AngleAxis(heading, engine::Vec3(0, 1, 0)), maxDegrees);
}

} // namespace game
