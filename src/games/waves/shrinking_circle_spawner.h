#pragma once

// Places circles in one spawn rectangle at a steady interval, preferring points where no collider lies.

#include "games/waves/wave_spawner.h"

namespace game {

class ShrinkingCircle_Spawner : public WaveSpawner {
public:
    engine::Prefab circleTemplate;
    engine::Ref<engine::Object> minSpawnPosition;
    engine::Ref<engine::Object> maxSpawnPosition;

    ShrinkingCircle_Spawner() : WaveSpawner(LoopShape::WaitFirst, TapTargetKind::TapToKill, 0.5f) {}

    /// A point of the rectangle that no collider overlaps, or the last of 20 candidates.
    engine::Vec3 FindGoodSpawnPoint();

    double NextWait() override { return WaitingTimeWithJitter(); }

protected:
    void SpawnOne() override;
};

} // namespace game
