/*
 * Turns a trigger or collision contact with a player object into one lost life, the object's
 * destruction and a win check, with both callbacks meeting in RemovePlayer.
 */
#include "core/enemy.h"

#include "core/match_access.h"
#include "core/player_id.h"
#include "core/score_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/world.h"
#include "input/player_control_handler.h"

namespace game {

void Enemy::OnTriggerEnter2D(engine::Collider2D& other) {
    RemovePlayer(other.GetObject());
}

void Enemy::OnCollisionEnter2D(const engine::Collision2D& collision) {
    RemovePlayer(collision.GetObject());
}

void Enemy::RemovePlayer(engine::Object& player) {
    // The IsDestroyed test keeps a second contact with the same object from costing another life.
    if (player.tag != "Player" || player.IsDestroyed()) {
        return;
    }
    ScoreManager* ledger = Ledger();
    if (const PlayerID* id = player.GetComponent<PlayerID>()) {
        if (ledger != nullptr) {
            ledger->DecreasePlayerLives(id->myID, 1);
        }
    } else if (const PlayerControlHandler* handler = player.GetComponent<PlayerControlHandler>()) {
        if (ledger != nullptr) {
            ledger->DecreasePlayerLives(handler->myPlayerID, 1);
        }
    }
    GetWorld().Destroy(player);
    StartRoutine(WaitForRemovalAndCheckWinCondition());
}

engine::Routine Enemy::WaitForRemovalAndCheckWinCondition() {
    // Puts the check at the end of the frame, after the destruction requested in RemovePlayer.
    co_await engine::EndOfFrame();
    AskJudge(GetWorld());
}

} // namespace game
