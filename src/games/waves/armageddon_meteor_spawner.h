#pragma once

// Rains meteors from a set of points, faster and faster; after the first few a rare special meteor may come, and
// from the 52nd on meteors are pushed down twice as hard.

#include "games/waves/wave_spawner.h"

namespace game {

class Armageddon_MeteorSpawner : public WaveSpawner {
public:
    std::vector<engine::Prefab> meteorTemplates;
    std::vector<engine::Prefab> specialMeteorTemplates;
    std::vector<engine::Ref<engine::Object>> spawnPosition;
    float waitingTimeReductionSpeed = 0.1f;

    Armageddon_MeteorSpawner() : WaveSpawner(LoopShape::SpawnFirst, TapTargetKind::FallingSquares, 4) {}

    /// The template of the next meteor: now and then a special one once more than three have come.
    const engine::Prefab& ChooseMeteor() const;
    /// Meteors cloned so far in this scene.
    int MeteorsSpawnedCount() const { return meteorsSpawnedCount; }

    /// Smallest wait between two meteors.
    static constexpr float kMinimumWait = 0.2f;

    double NextWait() override;

protected:
    void SpawnOne() override;

private:
    int meteorsSpawnedCount = 0;
};

} // namespace game
