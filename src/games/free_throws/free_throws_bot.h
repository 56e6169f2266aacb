#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

// The computer's thrower, on the bot's ball next to its FreeThrows_Ball: a short while after the ball is ready it
// drifts the aim marker up and to the right for a time that grows with the distance to its basket, then throws.
// It starts over each time the ball touches the ground. The basket must lie up and to the right of the ball.
class FreeThrows_Bot : public engine::Component {
public:
    engine::Ref<engine::Object> basketObject;
    engine::Ref<engine::Object> aimObject;

    void OnStart() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Routine AimAndThrow();
};

} // namespace game
