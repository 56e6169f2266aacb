#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class PlayerJoystickControlHandler;

// A minigolf ball on a course seen from above: the player drags the aim marker around it with his joystick and
// releases to putt. Once the ball has (almost) come to rest for a full second its marker comes back and it can be
// putted again from where it lies. Entering the hole slowly enough scores a point and takes the ball off the course.
class Minigolf_Ball : public engine::Component {
public:
    /// At this speed or faster a ball rolls over the hole.
    static constexpr float kMaxHoleSpeed = 12.0f;
    /// A ball at or below this speed counts as resting.
    static constexpr float kRestSpeed = 2.0f;
    /// Seconds at rest after which the ball may be putted again.
    static constexpr float kRestSeconds = 1.0f;

    engine::Ref<PlayerJoystickControlHandler> joystickControlHandler;
    engine::Ref<engine::Object> aimObject;
    float shootPower = 10;
    bool canBeThrown = true;

    void OnStart() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// One frame of aiming: the marker follows the stick, never more than 2 units from the ball.
    void MoveAimObjectWithJoystick();
    /// Putts the ball towards the marker with an impulse of the offset x shootPower; only while it is ready.
    void ShootBallInAimDirection();
    /// Puts the ball on a free spawn marker, physics off, with its marker shown on it.
    void ResetPosition();
    /// Puts the marker on the ball, shows it and makes the ball ready.
    void ResetAim();

private:
    engine::Routine WatchUntilAtRest();

    engine::Ref<engine::Rigidbody2D> myBody;
};

} // namespace game
