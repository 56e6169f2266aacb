#include "games/waves/hurdle_race_enemy_spawner.h"

#include "engine/core/random.h"

#include <algorithm>

namespace game {

namespace {

constexpr int kMuchShorterBelow = 20; // r in 0..19: a fifth of the interval's chance for the shortest wait
constexpr int kShorterBelow = 40;     // r in 20..39: another fifth for the shorter one
constexpr float kMuchShorterDivisor = 1.8f;
constexpr float kShorterDivisor = 1.3f;

} // namespace

void HurdleRace_EnemySpawner::SpawnOne() {
    CloneAt(lineTemplate, PositionOf(spawnPosition, "spawnPosition"));
}

double HurdleRace_EnemySpawner::NextWait() {
    waitingTime = std::max(waitingTime - waitingTimeReductionSpeed, kMinimumWait);
    const int r = engine::Random::Range(0, 100);
    if (r < kMuchShorterBelow) {
        return waitingTime / kMuchShorterDivisor;
    }
    if (r < kShorterBelow) {
        return waitingTime / kShorterDivisor;
    }
    return waitingTime;
}

} // namespace game
