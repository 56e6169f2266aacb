/*
 * Clones the circle template at a point drawn from one of four weighted rectangles, leaving the
 * check for colliders to FindClearPoint.
 */
#include "games/waves/moving_circle_spawner.h"

#include "engine/core/random.h"

namespace game {

namespace {

// Thresholds of a draw in 0..99: top 24 %, left 25 %, right 25 %, bottom 26 %.
constexpr int kTopFrom = 76;
constexpr int kLeftFrom = 51;
constexpr int kRightFrom = 26;

} // namespace

engine::Vec3 MovingCircle_Spawner::FindGoodSpawnPoint() {
    // The side is drawn inside the callback, so every new candidate may fall in another rectangle.
    return FindClearPoint([this] {
        const int r = engine::Random::Range(0, 100);
        if (r >= kTopFrom) {
            return PointInRectangle(minSpawnPositionTop, maxSpawnPositionTop);
        }
        // Only draws below 76 get here, so this takes 51 to 75; the order of the tests matters.
        if (r >= kLeftFrom) {
            return PointInRectangle(minSpawnPositionLeft, maxSpawnPositionLeft);
        }
        if (r >= kRightFrom) {
            return PointInRectangle(minSpawnPositionRight, maxSpawnPositionRight);
        }
        return PointInRectangle(minSpawnPositionBottom, maxSpawnPositionBottom);
    });
}

void MovingCircle_Spawner::SpawnOne() {
    CloneAt(circleTemplate, FindGoodSpawnPoint());
}

} // namespace game
