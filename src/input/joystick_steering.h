#pragma once

// How a seat's joystick steers a vehicle on the horizontal arena floor seen from above: the stick's push on screen
// becomes the world direction the main camera shows that way, so a stick pushed away from a player moves his vehicle
// away from his edge, whichever way the seat and the camera are turned; and a body turns towards a steering input.

#include "engine/core/math.h"

namespace game {

class UIPlayerControlJoystick;

/// A joystick's direction (in its own, possibly turned, frame) as steering input (x = world x, y = world z, z = 0)
/// of the same length, as the main camera shows it; the plain mapping (x to x, y to z) without a camera or a UI
/// rectangle.
engine::Vec3 SteeringFromJoystick(const UIPlayerControlJoystick& joystick);

/// The rotation current turned towards the heading of a steering input about the world's up axis, by at most
/// maxDegrees (0 degrees faces world +z; a zero input faces +z).
engine::Quat TurnTowardsSteering(const engine::Quat& current, const engine::Vec3& input, float maxDegrees);

} // namespace game
