/*
 * Adds scoreValue to the configured IDToAddScore on a contact tagged "Player"; the ID of whoever
 * entered is not read, and without a ledger nothing happens.
 */
#include "core/player_trigger_to_score_for_id.h"

#include "core/match_access.h"
#include "core/score_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"

namespace game {

void PlayerTriggerToScoreForID::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.GetObject().tag != "Player") {
        return;
    }
    if (ScoreManager* ledger = Ledger()) {
        ledger->IncreasePlayerScore(IDToAddScore, scoreValue);
    }
}

} // namespace game
