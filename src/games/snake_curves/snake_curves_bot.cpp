/*
 * Steers a snake by comparing two sums of free distance, one for each side of its head. OnUpdate
 * counts down between decisions, has SumWhiskers cast one fan of rays to the left and one to the
 * right, and writes the better side into the movement component's myDirection. It does not move
 * the snake itself.
 */
#include "games/snake_curves/snake_curves_bot.h"

#include "engine/core/log.h"
#include "engine/physics/physics2d_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/snake_curves/snake_curves_snake_movement.h"

#include <charconv>

namespace game {

namespace {

std::string FormatNumber(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    // to_chars writes no terminating zero, so the string's end must come from result.ptr.
    return std::string(text, result.ptr);
}

} // namespace

void SnakeCurves_Bot::OnStart() {
    myMovement = engine::Ref<SnakeCurves_SnakeMovement>(GetComponent<SnakeCurves_SnakeMovement>());
}

void SnakeCurves_Bot::OnUpdate() {
    currentDecisionCooldown -= GetTime().deltaTime;
    if (currentDecisionCooldown > 0) {
        return;
    }
    currentDecisionCooldown = maxDecisionCooldown;
    const float left = GetSavePointsLeftSide();
    const float right = GetSavePointsRightSide();
    engine::Log::Info("leftSide: " + FormatNumber(left) + ", right side: " + FormatNumber(right));
    SnakeCurves_SnakeMovement* movement = myMovement.Get();
    if (movement == nullptr) {
        return;
    }
    // Equal sums leave the direction as it was, which is also the outcome with no whiskers, when
    // both are 0.
    if (left > right) {
        movement->myDirection = SnakeCurves_SnakeMovement::SnakeDirection::Left;
    } else if (left < right) {
        movement->myDirection = SnakeCurves_SnakeMovement::SnakeDirection::Right;
    }
}

float SnakeCurves_Bot::GetSavePointsLeftSide() const {
    return SumWhiskers(1.0f);
}

float SnakeCurves_Bot::GetSavePointsRightSide() const {
    return SumWhiskers(-1.0f);
}

float SnakeCurves_Bot::SumWhiskers(float sideSign) const {
    if (whiskersPerSide <= 0) {
        return 0;
    }
    const engine::Transform& head = GetTransform();
    const engine::Vec3 position = head.Position();
    const engine::Vec3 ahead = head.Right();
    const engine::Vec3 side = head.Up();
    // Rays start one step ahead of the head, while hits are measured from the head itself.
    const engine::Vec2 origin(position.x + ahead.x, position.y + ahead.y);
    engine::Physics2DSystem& physics = GetWorld().GetSystem<engine::Physics2DSystem>();
    float sum = 0;
    for (int i = 0; i < whiskersPerSide; ++i) {
        // Each further whisker leans 0.3 more sideways: offsets 0, 0.3 and 0.6 give about 0, 17
        // and 31 degrees. The first is the same for both sides and so does not tip the comparison.
        const engine::Vec3 direction = ahead + sideSign * side * (0.3f * static_cast<float>(i));
        const engine::RaycastHit2D hit =
            physics.Raycast(origin, engine::Vec2(direction.x, direction.y), whiskersDistance);
        if (hit.collider != nullptr) {
            sum += glm::distance(engine::Vec2(position.x, position.y), hit.point);
        } else {
            // The extra 1 makes up for the ray's forward start: with a length of 4, a free whisker
            // counts 5, so three free ones give 15.
            sum += whiskersDistance + 1;
        }
    }
    return sum;
}

} // namespace game
