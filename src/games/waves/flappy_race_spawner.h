#pragma once

// Sends enemies from one point, the first three easy, the next four medium and every later one hard, faster and
// faster down to a floor.

#include "games/waves/wave_spawner.h"

namespace game {

class FlappyRace_Spawner : public WaveSpawner {
public:
    std::vector<engine::Prefab> easyEnemies;
    std::vector<engine::Prefab> mediumEnemies;
    std::vector<engine::Prefab> hardEnemies;
    int spawnedEnemyCount = 0;
    engine::Ref<engine::Object> spawnPosition;
    float waitingTimeReductionSpeed = 0.1f;

    FlappyRace_Spawner() : WaveSpawner(LoopShape::SpawnFirst, TapTargetKind::FallingSquares, 4) {}

    /// The template of the next enemy by the number spawned so far.
    const engine::Prefab& ChooseEnemyByDifficulty() const;

    static constexpr float kMinimumWait = 1.2f;
    static constexpr int kLastEasyCount = 2;   // counts 0..2 draw easy enemies
    static constexpr int kLastMediumCount = 6; // counts 3..6 draw medium ones, later counts hard ones

    double NextWait() override;

protected:
    void SpawnOne() override;
};

} // namespace game
