/*
 * Each update steps the head forward and then turns it, so a step uses the heading the previous
 * update left. A deadly contact ends this by disabling the component, together with the trail on
 * the same object.
 */
#include "games/snake_curves/snake_curves_snake_movement.h"

#include "core/player_id.h"
#include "core/score_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/snake_curves/snake_curves_collider_creation.h"

namespace game {

void SnakeCurves_SnakeMovement::OnCreate() {
    myBody = engine::Ref<engine::Rigidbody2D>(GetComponent<engine::Rigidbody2D>());
}

void SnakeCurves_SnakeMovement::OnUpdate() {
    Move();
    Rotate();
}

void SnakeCurves_SnakeMovement::Move() {
    GetTransform().Translate(engine::Vec3(speed * GetTime().deltaTime, 0, 0), engine::Space::Self);
}

void SnakeCurves_SnakeMovement::Rotate() {
    // Seen with x to the right and y up, a positive z turn is counter-clockwise, hence +1 for
    // left.
    const float sign = myDirection == SnakeDirection::Left ? 1.0f : -1.0f;
    GetTransform().Rotate(engine::Vec3(0, 0, sign * rotationPerSecond * GetTime().deltaTime), engine::Space::Self);
}

void SnakeCurves_SnakeMovement::OnTriggerEnter2D(engine::Collider2D& other) {
    const std::string& tag = other.GetObject().tag;
    // A contact with any other tag leaves the snake running.
    if (tag != "Player" && tag != "DeathTrigger") {
        return;
    }
    if (ScoreManager* ledger = ScoreManager::Instance.Get()) {
        const PlayerID* id = GetComponent<PlayerID>();
        // A head without a PlayerID charges the life to player 0.
        ledger->DecreasePlayerLives(id != nullptr ? id->myID : 0, 1);
    }
    if (auto* trail = GetComponent<SnakeCurves_ColliderCreation>()) {
        trail->SetEnabled(false);
    }
    SetEnabled(false);
}

} // namespace game
