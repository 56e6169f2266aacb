/*
 * A routine alternates between a random wait and an attempt to drop a power-up. Each spawn point
 * has a slot remembering what was dropped there, and a slot counts as free again once its
 * reference is empty.
 */
#include "games/tanks/tanks_power_up_spawner.h"

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace game {

void Tanks_PowerUpSpawner::StartGame() {
    // A second start would otherwise run a second routine and double the rate of drops.
    if (running_) {
        return;
    }
    running_ = true;
    StartRoutine(KeepSpawningPowerUps());
}

void Tanks_PowerUpSpawner::StopGame() {
    running_ = false;
    // Cuts off a wait in progress, so no late drop follows; power-ups already lying stay.
    StopAllRoutines();
}

engine::Routine Tanks_PowerUpSpawner::KeepSpawningPowerUps() {
    while (running_) {
        // Waiting comes first, so by default the opening drop falls 6 to 12 seconds after the
        // start.
        co_await engine::WaitForSeconds(engine::Random::Range(minSpawnTime, maxSpawnTime));
        SpawnPowerUp();
    }
}

int Tanks_PowerUpSpawner::PowerUpsLying() const {
    int lying = 0;
    for (const auto& ref : spawned_) {
        if (ref) {
            ++lying;
        }
    }
    return lying;
}

bool Tanks_PowerUpSpawner::SpawnPowerUp() {
    const engine::Object* source = powerUpTemplate.Get();
    // Keeps one slot per spawn point, even if the list of points has grown since the last drop.
    spawned_.resize(spawnPoints.size());
    if (source == nullptr || PowerUpsLying() >= maxPowerUps) {
        return false;
    }
    std::vector<size_t> free;
    for (size_t i = 0; i < spawnPoints.size(); ++i) {
        if (spawnPoints[i] && !spawned_[i]) {
            free.push_back(i);
        }
    }
    if (free.empty()) {
        return false;
    }
    const size_t pick = free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
    const engine::Transform& point = spawnPoints[pick]->GetTransform();
    spawned_[pick] = &GetWorld().Clone(*source, point.Position(), point.Rotation());
    return true;
}

} // namespace game
