#pragma once

// Places circles in one of four spawn rectangles around the field (top, left, right, bottom) at a steady interval,
// preferring points where no collider lies.

#include "games/waves/wave_spawner.h"

namespace game {

class MovingCircle_Spawner : public WaveSpawner {
public:
    engine::Prefab circleTemplate;
    engine::Ref<engine::Object> minSpawnPositionTop;
    engine::Ref<engine::Object> maxSpawnPositionTop;
    engine::Ref<engine::Object> minSpawnPositionLeft;
    engine::Ref<engine::Object> maxSpawnPositionLeft;
    engine::Ref<engine::Object> minSpawnPositionRight;
    engine::Ref<engine::Object> maxSpawnPositionRight;
    engine::Ref<engine::Object> minSpawnPositionBottom;
    engine::Ref<engine::Object> maxSpawnPositionBottom;

    MovingCircle_Spawner() : WaveSpawner(LoopShape::WaitFirst, TapTargetKind::TapToKill, 0.5f) {}

    /// A point of a randomly chosen rectangle that no collider overlaps, or the last of 20 candidates.
    engine::Vec3 FindGoodSpawnPoint();

    double NextWait() override { return WaitingTimeWithJitter(); }

protected:
    void SpawnOne() override;
};

} // namespace game
