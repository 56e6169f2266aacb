#pragma once

// Sends birds from random points of a spawn rectangle, faster and faster; each bird flies at its own speed towards
// the waypoint furthest from where it appeared.

#include "games/waves/wave_spawner.h"

namespace game {

class BirdHunt_Spawner : public WaveSpawner {
public:
    engine::Prefab brickTemplate;
    float waitingTimeReductionSpeed = 0.1f;
    engine::Ref<engine::Object> minSpawnPosition;
    engine::Ref<engine::Object> maxSpawnPosition;

    BirdHunt_Spawner() : WaveSpawner(LoopShape::SpawnFirst, TapTargetKind::FallingSquares, 2) {}

    static constexpr float kMinimumWait = 0.2f;
    static constexpr float kMinSpeed = 2;
    static constexpr float kMaxSpeed = 4;

    double NextWait() override;

protected:
    void SpawnOne() override;
};

} // namespace game
