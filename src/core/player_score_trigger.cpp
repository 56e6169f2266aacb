/*
 * Filters contacts by tag, adds the pick-up's points to the ledger and then destroys the pick-up,
 * its own object, both or neither, as the two flags say.
 */
#include "core/player_score_trigger.h"

#include "core/match_access.h"
#include "core/score_manager.h"
#include "core/trigger_to_score.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/world.h"

namespace game {

void PlayerScoreTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Object& pickUp = other.GetObject();
    if (pickUp.tag != "ScoreTrigger") {
        return;
    }
    const TriggerToScore* points = pickUp.GetComponent<TriggerToScore>();
    if (points == nullptr) {
        engine::Log::Error(pickUp.name + " is tagged ScoreTrigger but has no TriggerToScore");
        return;
    }
    // Without a ledger the points are lost, but the flags below still apply.
    if (ScoreManager* ledger = Ledger()) {
        ledger->IncreasePlayerScore(myID, points->scoreValue);
    }
    if (points->destroyOnTrigger) {
        GetWorld().Destroy(pickUp);
    }
    if (destroyThisOnTrigger) {
        GetWorld().Destroy(GetObject());
    }
}

} // namespace game
