#include "input/joystick_steering.h"

#include "input/ui_player_control_joystick.h"

#include <cmath>

namespace game {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

} // namespace

engine::Vec3 SteeringFromJoystick(const UIPlayerControlJoystick& joystick) {
    const engine::Vec3 input = joystick.inputVector;
    engine::Vec3 world{0, 0, 0};
    if (!joystick.ScreenDirectionInWorld(world)) {
        return input;
    }
    // Steering runs along the floor.
    const float deflection = glm::length(engine::Vec2(input.x, input.y));
    world.y = 0;
    const float length = glm::length(world);
    if (length <= 1e-6f) {
        return input;
    }
    world *= deflection / length;
    return engine::Vec3(world.x, world.z, 0);
}

engine::Quat TurnTowardsSteering(const engine::Quat& current, const engine::Vec3& input, float maxDegrees) {
    const float heading = std::atan2(input.x, input.y) * kRadiansToDegrees;
    return engine::RotateTowards(current, engine::AngleAxis(heading, engine::Vec3(0, 1, 0)), maxDegrees);
}

} // namespace game
