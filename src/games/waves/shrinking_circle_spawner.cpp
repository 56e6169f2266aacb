/*
 * Draws candidate points from the rectangle between two corner objects and clones the circle at
 * the chosen one.
 */
#include "games/waves/shrinking_circle_spawner.h"

namespace game {

engine::Vec3 ShrinkingCircle_Spawner::FindGoodSpawnPoint() {
    return FindClearPoint([this] { return PointInRectangle(minSpawnPosition, maxSpawnPosition); });
}

void ShrinkingCircle_Spawner::SpawnOne() {
    CloneAt(circleTemplate, FindGoodSpawnPoint());
}

} // namespace game
