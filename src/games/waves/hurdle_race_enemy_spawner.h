#pragma once

// Sends lines of hurdles from one point, faster and faster down to a floor; now and then two lines come closer
// together than the interval.

#include "games/waves/wave_spawner.h"

namespace game {

class HurdleRace_EnemySpawner : public WaveSpawner {
public:
    engine::Prefab lineTemplate;
    engine::Ref<engine::Object> spawnPosition;
    float waitingTimeReductionSpeed = 0.1f;

    HurdleRace_EnemySpawner() : WaveSpawner(LoopShape::SpawnFirst, TapTargetKind::FallingSquares, 4) {}

    static constexpr float kMinimumWait = 1;

    double NextWait() override;

protected:
    void SpawnOne() override;
};

} // namespace game
