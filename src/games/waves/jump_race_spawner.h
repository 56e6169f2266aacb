#pragma once

// Sends moving platforms from a set of points, faster and faster down to a floor; every platform travels its own
// distance and each is narrower than the one before.

#include "games/waves/wave_spawner.h"

namespace game {

class JumpRace_Spawner : public WaveSpawner {
public:
    std::vector<engine::Prefab> platformTemplates;
    std::vector<engine::Ref<engine::Object>> spawnPosition;
    float waitingTimeReductionSpeed = 0.1f;

    JumpRace_Spawner() : WaveSpawner(LoopShape::SpawnFirst, TapTargetKind::FallingSquares, 4) {}

    /// Factor on the x scale of the platform numbered spawned (1 for the first): 1 for the first two, falling to
    /// 0.1 from the 101st on.
    static float WidthFactor(int spawned);
    int SpawnedObjectsCount() const { return spawnedObjectsCount; }

    static constexpr float kMinimumWait = 2.4f;

    double NextWait() override;

protected:
    void SpawnOne() override;

private:
    int spawnedObjectsCount = 0;
};

} // namespace game
