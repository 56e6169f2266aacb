#pragma once

// Keeps the spawn-position markers of the scene filled with circles: all of them when the match starts, then one
// free marker per step. A circle becomes a child of its marker and moves with it. More players make it faster.

#include "games/waves/wave_spawner.h"

namespace game {

class SpawnPosition;

class SpinningCircleSpawner : public WaveSpawner {
public:
    engine::Prefab circleTemplate;

    SpinningCircleSpawner() : WaveSpawner(LoopShape::WaitFirst, TapTargetKind::TapToKill, 0.5f) {}

    /// Clones a circle at the marker, under the marker, and records it there.
    void SpawnCircleOnPosition(SpawnPosition* sPos);
    /// Fills every free marker, in the markers' order.
    void FillUpAllPositions();
    /// Shuffles the markers (the order stays) and returns the first free one, or null.
    SpawnPosition* FindFreeSpawnPoint();
    /// The markers found on start, in their current order.
    const std::vector<engine::Ref<SpawnPosition>>& SpawnPositions() const { return spawnPositions; }

    double NextWait() override { return WaitingTimeWithJitter(); }

protected:
    void PrepareOnStart() override;
    void BeforeFirstStep() override { FillUpAllPositions(); }
    void SpawnOne() override;

private:
    std::vector<engine::Ref<SpawnPosition>> spawnPositions;
};

} // namespace game
