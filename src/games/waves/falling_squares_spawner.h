#pragma once

// Drops a line of squares at one point at a steady interval, the first one interval after the start.

#include "games/waves/wave_spawner.h"

namespace game {

class FallingSquares_Spawner : public WaveSpawner {
public:
    engine::Prefab lineTemplate;
    engine::Ref<engine::Object> spawnPosition;

    FallingSquares_Spawner() : WaveSpawner(LoopShape::WaitFirst, TapTargetKind::FallingSquares, 1) {}

    double NextWait() override { return waitingTime; }

protected:
    void SpawnOne() override;
};

} // namespace game
