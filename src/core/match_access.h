#pragma once

namespace engine {
class World;
}

namespace game {

class ScoreManager;

/// The scene's score ledger, or null when the scene has none.
ScoreManager* Ledger();

/// Asks the scene's win-condition judge to check its condition; a scene without judge has nothing to check.
void AskJudge(const engine::World& world);

} // namespace game
