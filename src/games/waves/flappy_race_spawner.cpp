/*
 * Takes each enemy's template from the list that fits the number spawned so far, and shortens the
 * interval after every wait it hands out.
 */
#include "games/waves/flappy_race_spawner.h"

#include <algorithm>

namespace game {

const engine::Prefab& FlappyRace_Spawner::ChooseEnemyByDifficulty() const {
    if (spawnedEnemyCount <= kLastEasyCount) {
        return PickTemplate(easyEnemies, "easyEnemies");
    }
    if (spawnedEnemyCount > kLastMediumCount) {
        return PickTemplate(hardEnemies, "hardEnemies");
    }
    return PickTemplate(mediumEnemies, "mediumEnemies");
}

void FlappyRace_Spawner::SpawnOne() {
    CloneAt(ChooseEnemyByDifficulty(), PositionOf(spawnPosition, "spawnPosition"));
    // Counted after the clone, because the choice needs the number before this spawn: the first
    // enemy sees 0.
    ++spawnedEnemyCount;
}

double FlappyRace_Spawner::NextWait() {
    // This member waits the interval it had before the step, then shortens it.
    const double wait = waitingTime;
    // With a step of 0.1, a wait of 1.25 is followed by 1.2, not 1.15.
    waitingTime = std::max(waitingTime - waitingTimeReductionSpeed, kMinimumWait);
    return wait;
}

} // namespace game
