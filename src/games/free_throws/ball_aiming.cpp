/*
 * Moves an aim marker around a ball, turns the marker's offset into a shot, and finds the ball a
 * place to wait for the next one. The functions keep no state of their own: the marker's position
 * carries the aim from frame to frame, and the spawn markers record which ball holds them. A round
 * goes from taking a spawn position and showing the marker on the ball, through aiming frames, to
 * the shot that hides the marker.
 */
#include "games/free_throws/ball_aiming.h"

#include "behaviours/shuffle_array.h"
#include "engine/graphics/camera.h"
#include "engine/physics/physics2d_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/waves/spawn_position.h"
#include "input/player_joystick_control_handler.h"
#include "input/ui_player_control_joystick.h"

#include <vector>

namespace game::ball_aiming {

engine::Vec3 MovedMarker(engine::Vec3 marker, engine::Vec3 ball, engine::Vec3 direction, float deltaTime) {
    engine::Vec3 moved = marker + direction * kMarkerSpeed * deltaTime;
    const engine::Vec3 offset = moved - ball;
    const float distance = glm::length(offset);
    if (distance > kMaxMarkerDistance) {
        // With the ball at 0, a marker at x 1.9 and a full push right for 0.1 s, the offset
        // becomes 2.3; scaling by 2 / 2.3 brings it back to 2. The division is reached only for
        // distances above 2, so never with zero.
        moved = ball + offset * (kMaxMarkerDistance / distance);
    }
    return moved;
}

engine::Vec3 StickDirection(const PlayerJoystickControlHandler* handler) {
    const UIPlayerControlJoystick* joystick = handler != nullptr ? handler->myJoystick.Get() : nullptr;
    if (joystick == nullptr) {
        return engine::Vec3(0.0f);
    }
    // The input is copied first, so turning it into a world direction leaves the joystick's own
    // vector alone.
    engine::Vec3 direction = joystick->inputVector;
    joystick->ScreenDirectionInWorld(direction);
    // The balls live in the plane of the picture: depth never changes.
    direction.z = 0.0f;
    return direction;
}

void Shoot(engine::Rigidbody2D& body, engine::Vec2 offset, float power) {
    body.SetSimulated(true);
    // The body re-enters the physics world where the transform put it, so that the impulse acts there and now.
    body.GetWorld().GetSystem<engine::Physics2DSystem>().SyncTransforms();
    // Speed left from the last flight would otherwise add to the impulse and bend the shot.
    body.SetVelocity(engine::Vec2(0.0f));
    body.AddForce(offset * power, engine::ForceMode2D::Impulse);
}

void AimMarkerWithStick(engine::Object* marker, const PlayerJoystickControlHandler* handler, engine::Vec3 ball,
                        float deltaTime) {
    if (marker == nullptr) {
        return;
    }
    engine::Transform& aim = marker->GetTransform();
    aim.SetPosition(MovedMarker(aim.Position(), ball, StickDirection(handler), deltaTime));
}

void ShootTowardsMarker(engine::Rigidbody2D* body, engine::Object* marker, engine::Vec3 ball, float power) {
    // The offset is not normalised, so distance sets the strength: at power 100 a marker 2 units
    // away gives an impulse of 200, one at 1 unit gives 100.
    const engine::Vec3 offset = marker != nullptr ? marker->GetTransform().Position() - ball : engine::Vec3(0.0f);
    if (body != nullptr) {
        Shoot(*body, engine::Vec2(offset.x, offset.y), power);
    }
    if (marker != nullptr) {
        marker->SetActive(false);
    }
}

bool TakeFreeSpawnPosition(engine::World& world, engine::Object& ball) {
    std::vector<SpawnPosition*> markers = world.FindAll<SpawnPosition>();
    // The ball's old marker is freed before the search, so the ball can get it again and never
    // holds two.
    for (SpawnPosition* marker : markers) {
        if (marker->mySpawnedObject.Get() == &ball) {
            marker->mySpawnedObject = nullptr;
        }
    }
    ShuffleArray::ShuffleList(markers);
    for (SpawnPosition* marker : markers) {
        if (marker->HasSpawnedObject()) {
            continue;
        }
        marker->mySpawnedObject = ball.GetRef();
        ball.GetTransform().SetPosition(marker->GetTransform().Position());
        return true;
    }
    return false;
}

void ShowMarkerOnBall(engine::Object* marker, const engine::Object& ball) {
    if (marker == nullptr) {
        return;
    }
    marker->GetTransform().SetPosition(ball.GetTransform().Position());
    marker->SetActive(true);
}

} // namespace game::ball_aiming
