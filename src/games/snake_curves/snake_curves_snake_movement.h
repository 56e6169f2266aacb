#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

// A snake's head: moves forward along its own x axis at a constant speed and always turns, left or right as the
// player chose. Dies (loses a life and stops for good) when its trigger meets a head, a trail or the deadly border.
class SnakeCurves_SnakeMovement : public engine::Component {
public:
    enum class SnakeDirection { Left = 0, Right = 1 };

    float speed = 5;
    float rotationPerSecond = 20;
    SnakeDirection myDirection = SnakeDirection::Right;

    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void SetMoveLeft() { myDirection = SnakeDirection::Left; }
    void SetMoveRight() { myDirection = SnakeDirection::Right; }
    /// One frame's forward step.
    void Move();
    /// One frame's turn.
    void Rotate();

private:
    engine::Ref<engine::Rigidbody2D> myBody;
};

} // namespace game
