#include "games/six_football/six_football_goal.h"

#include "core/score_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"
#include "games/six_football/six_football_kick_off.h"

#include <vector>

namespace game {

void SixFootball_Goal::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.GetObject().tag != "Ball") {
        return;
    }
    SixFootball_KickOff* restart = kickOff.Get();
    if (restart != nullptr && restart->Waiting()) {
        return;
    }
    if (ScoreManager* ledger = ScoreManager::Instance.Get()) {
        ScoreForSide(*ledger, scoringSide);
    }
    if (restart != nullptr) {
        restart->AfterGoal();
    }
}

void SixFootball_Goal::ScoreForSide(ScoreManager& ledger, int side) {
    std::vector<int> scorers;
    for (int id = 0; id < static_cast<int>(ledger.playerScores.size()); ++id) {
        if (SideOf(id) == side) {
            scorers.push_back(id);
        }
    }
    if (scorers.empty()) {
        return;
    }
    // The ledger judges after every change; the side's other members get their point first so that the one
    // judged change finds the whole side at the target.
    for (size_t i = 0; i + 1 < scorers.size(); ++i) {
        ledger.playerScores[static_cast<size_t>(scorers[i])] += 1;
    }
    ledger.IncreasePlayerScore(scorers.back(), 1);
}

} // namespace game
