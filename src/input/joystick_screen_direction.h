#pragma once

#include "engine/core/math.h"

namespace engine {
class Camera;
}

namespace game {

class UIPlayerControlJoystick;

/// The world direction that a joystick points to as its player sees it: the stick's inputVector turned by the
/// seat's rotation into a direction on the screen, then into the world direction the camera shows that way (a
/// vector in the camera's view plane). Its length is the stick's deflection. Without a rectangle, a camera or any
/// deflection the stick's own vector comes back unchanged.
engine::Vec3 JoystickDirectionOnScreen(const UIPlayerControlJoystick& joystick, const engine::Camera* camera);

} // namespace game
