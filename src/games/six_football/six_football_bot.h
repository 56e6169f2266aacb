#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

// The computer's footballer, guarding the upper half of a field split at y = 0. While the ball is in that half (y 0
// or more) it runs at a point just above the ball, jittering sideways, so that it pushes the ball downwards; while
// the ball is in the lower half it walks back to where it started and waits there. It moves by setting the velocity
// of its 2D rigid body every frame.
class SixFootball_Bot : public engine::Component {
public:
    /// The ball.
    engine::Ref<engine::Object> ballTransform;
    /// Running speed, units per second.
    float speed = 5;

    void OnStart() override;
    void OnUpdate() override;

    /// The velocity the bot takes this frame, standing at botPosition with the ball at ballPosition (draws the
    /// frame's random offsets).
    engine::Vec2 ChooseVelocity(engine::Vec2 botPosition, engine::Vec2 ballPosition) const;
    /// Where the bot stood on start.
    engine::Vec3 StartingPosition() const { return startingPos; }

private:
    engine::Vec3 startingPos{0, 0, 0};
    engine::Ref<engine::Rigidbody2D> myBody;
};

} // namespace game
