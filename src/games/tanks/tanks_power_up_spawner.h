#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/prefab.h"
#include "engine/scene/routine.h"

#include <vector>

namespace game {

// Drops quick-shot power-ups on free spawn points at random intervals while the match runs, so the arena always
// offers something worth driving to without filling up.
class Tanks_PowerUpSpawner : public engine::Component {
public:
    engine::Prefab powerUpTemplate;
    std::vector<engine::Ref<engine::Object>> spawnPoints;
    /// Seconds between two drops, drawn anew each time (both ends included).
    float minSpawnTime = 6;
    float maxSpawnTime = 12;
    /// Power-ups lying in the arena at most at once.
    int maxPowerUps = 2;

    void StartGame();
    void StopGame();
    /// Drops one power-up on a random free spawn point now; returns false when none is free or the cap is reached.
    bool SpawnPowerUp();
    /// Power-ups of this spawner still lying in the arena.
    int PowerUpsLying() const;

private:
    engine::Routine KeepSpawningPowerUps();

    std::vector<engine::Ref<engine::Object>> spawned_; // parallel to spawnPoints
    bool running_ = false;
};

} // namespace game
