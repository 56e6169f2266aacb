#pragma once

// A player's runner on the ground of Armageddon: it runs left or right while the player holds his left or right
// button and stops when he lets go, never leaving the ground's span.

#include "engine/scene/component.h"

namespace game {

class Armageddon_PlayerMovement : public engine::Component {
public:
    float speed = 7;
    float minX = -15;
    float maxX = 15;

    void OnUpdate() override;

    void MoveLeft() { direction_ = -1; }
    void MoveRight() { direction_ = 1; }
    /// Stops, unless the other button is what moves it now.
    void StopMoving() { direction_ = 0; }
    /// -1 running left, 1 right, 0 standing.
    int Direction() const { return direction_; }

private:
    int direction_ = 0;
};

} // namespace game
