/*
 * Reaches the ledger through its Instance, which may be empty, and the judge through a search of
 * the given world.
 */
#include "core/match_access.h"

#include "core/score_manager.h"
#include "core/win_condition_manager.h"
#include "engine/scene/world.h"

namespace game {

ScoreManager* Ledger() {
    return ScoreManager::Instance.Get();
}

void AskJudge(const engine::World& world) {
    if (auto* judge = world.FindFirst<WinConditionManager>()) {
        judge->CheckWinCondition();
    }
}

} // namespace game
