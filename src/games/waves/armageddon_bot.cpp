/*
 * Steers a runner away from falling meteors by predicting where they land. The sky is read once
 * per decision cooldown; between decisions the movement component keeps running in the last
 * direction given. Without that component on the same object the bot does nothing.
 */
#include "games/waves/armageddon_bot.h"

#include "core/enemy.h"
#include "engine/physics/physics2d_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "games/waves/armageddon_player_movement.h"

#include <cmath>
#include <limits>

namespace game {

void Armageddon_Bot::OnStart() {
    if (auto* movement = GetComponent<Armageddon_PlayerMovement>()) {
        movement_ = movement->RefTo(movement);
    }
}

void Armageddon_Bot::OnUpdate() {
    Armageddon_PlayerMovement* movement = movement_.Get();
    if (movement == nullptr) {
        return;
    }
    cooldown_ -= GetTime().deltaTime;
    if (cooldown_ > 0) {
        return;
    }
    cooldown_ = decisionCooldown;
    switch (ChooseDirection()) {
    case -1:
        movement->MoveLeft();
        break;
    case 1:
        movement->MoveRight();
        break;
    default:
        movement->StopMoving();
        break;
    }
}

int Armageddon_Bot::ChooseDirection() const {
    const engine::Vec3 me = GetTransform().Position();
    const float gravity = GetWorld().GetSystem<engine::Physics2DSystem>().Gravity().y;
    float nearestTime = std::numeric_limits<float>::max();
    float threatX = 0;
    for (const Enemy* meteor : GetWorld().FindAll<Enemy>()) {
        const auto* body = meteor->GetComponent<engine::Rigidbody2D>();
        if (body == nullptr) {
            continue;
        }
        const engine::Vec3 at = meteor->GetTransform().Position();
        const engine::Vec2 velocity = body->Velocity();
        const float drop = at.y - me.y;
        // A meteor already below the runner's height can no longer hit it.
        if (drop < 0) {
            continue;
        }
        // Time to fall the height under constant gravity: solve drop = -v t - g t^2 / 2 for t > 0.
        const float g = -gravity * body->GravityScale();
        // Flips the sign, so falling speed is positive in the formula below.
        const float v = -velocity.y;
        // With g = 10, a drop of 10 and a falling speed of 5, t = (-5 + sqrt(25 + 200)) / 10 = 1
        // second. Without downward gravity the fall is uniform, and a meteor that is not falling
        // gets a huge time that the look-ahead check discards.
        const float t = g > 0 ? (-v + std::sqrt(v * v + 2 * g * drop)) / g : (v > 0 ? drop / v : 1e9f);
        if (t > lookAheadSeconds) {
            continue;
        }
        const float landingX = at.x + velocity.x * t;
        // Of the meteors landing close by, the one that arrives first decides the direction, not
        // the closest one.
        if (std::abs(landingX - me.x) < dangerWidth && t < nearestTime) {
            nearestTime = t;
            threatX = landingX;
        }
    }
    if (nearestTime == std::numeric_limits<float>::max()) {
        return 0;
    }
    const Armageddon_PlayerMovement* movement = movement_.Get();
    // Run away from the threat, unless that way is blocked by the end of the ground.
    int away = me.x >= threatX ? 1 : -1;
    // With the ground ending at 15, a runner at 14.6 fleeing a threat at 14 is past 14.5, so it
    // turns back to the left.
    if (movement != nullptr &&
        ((away > 0 && me.x >= movement->maxX - 0.5f) || (away < 0 && me.x <= movement->minX + 0.5f))) {
        away = -away;
    }
    return away;
}

} // namespace game
