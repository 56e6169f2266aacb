#pragma once

// Sends bricks from random points of a spawn rectangle, faster and faster, each moving in its direction at its own
// speed.

#include "games/waves/wave_spawner.h"

namespace game {

class CannonBricks_Spawner : public WaveSpawner {
public:
    engine::Prefab brickTemplate;
    float waitingTimeReductionSpeed = 0.1f;
    engine::Ref<engine::Object> minSpawnPosition;
    engine::Ref<engine::Object> maxSpawnPosition;

    CannonBricks_Spawner() : WaveSpawner(LoopShape::SpawnFirst, TapTargetKind::FallingSquares, 2) {}

    static constexpr float kMinimumWait = 0.2f;
    static constexpr float kMinSpeed = 1;
    static constexpr float kMaxSpeed = 3;

    double NextWait() override;

protected:
    void SpawnOne() override;
};

} // namespace game
