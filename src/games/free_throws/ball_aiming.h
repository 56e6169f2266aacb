#pragma once

// The shooting scheme shared by the free-throw and minigolf balls: a player drags an aim marker around his ball and
// a release shoots the ball towards it; between shots the ball waits on a free spawn-position marker.

#include "engine/core/math.h"

namespace engine {
class Object;
class Rigidbody2D;
class World;
} // namespace engine

namespace game {

class PlayerJoystickControlHandler;

namespace ball_aiming {

/// The marker never strays further than this from the ball while a player drags it.
constexpr float kMaxMarkerDistance = 2.0f;
/// World units per second that the marker moves at full deflection of the stick.
constexpr float kMarkerSpeed = 4.0f;

/// The marker after one frame of aiming: moved by direction x kMarkerSpeed x deltaTime, then pulled back onto the
/// circle of kMaxMarkerDistance around the ball when it left it (same direction from the ball).
engine::Vec3 MovedMarker(engine::Vec3 marker, engine::Vec3 ball, engine::Vec3 direction, float deltaTime);

/// The direction a player's stick points to in the world as he sees it from his seat (zero without a stick).
engine::Vec3 StickDirection(const PlayerJoystickControlHandler* handler);

/// Switches the ball's physics on and shoots it: velocity zero, then an impulse of offset x power.
void Shoot(engine::Rigidbody2D& body, engine::Vec2 offset, float power);

/// Frees every spawn-position marker that names the ball, then, in a uniformly shuffled order, takes the first free
/// one and moves the ball there. True when a marker was taken; with none free the ball stays where it is.
bool TakeFreeSpawnPosition(engine::World& world, engine::Object& ball);

/// One frame of aiming: moves the marker (if any) with the ball's stick, kept within reach of the ball.
void AimMarkerWithStick(engine::Object* marker, const PlayerJoystickControlHandler* handler, engine::Vec3 ball,
                        float deltaTime);

/// Shoots the ball (if it has a body) from where it is towards the marker with power, and hides the marker; no
/// marker gives no impulse.
void ShootTowardsMarker(engine::Rigidbody2D* body, engine::Object* marker, engine::Vec3 ball, float power);

/// Puts the marker on the ball and shows it.
void ShowMarkerOnBall(engine::Object* marker, const engine::Object& ball);

} // namespace ball_aiming

} // namespace game
