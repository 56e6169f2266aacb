/*
 * Spawns a brick at a random point of the rectangle and draws its speed between 1 and 3, with
 * waits that shrink to no less than 0.2.
 */
#include "games/waves/cannon_bricks_spawner.h"

#include "behaviours/move_in_direction.h"
#include "engine/core/random.h"

namespace game {

void CannonBricks_Spawner::SpawnOne() {
    engine::Object& clone = CloneAt(brickTemplate, PointInRectangle(minSpawnPosition, maxSpawnPosition));
    Require<MoveInDirection>(clone, "MoveInDirection").speed = engine::Random::Range(kMinSpeed, kMaxSpeed);
}

double CannonBricks_Spawner::NextWait() {
    return ShortenWaitDownTo(waitingTimeReductionSpeed, kMinimumWait);
}

} // namespace game
