/*
 * Spawns a bird at a random point of the rectangle and draws its speed between 2 and 4, then
 * shortens the wait down to 0.2 at the lowest.
 */
#include "games/waves/bird_hunt_spawner.h"

#include "engine/core/random.h"
#include "games/waves/move_to_furthest_waypoint.h"

namespace game {

void BirdHunt_Spawner::SpawnOne() {
    engine::Object& clone = CloneAt(brickTemplate, PointInRectangle(minSpawnPosition, maxSpawnPosition));
    Require<MoveToFurthestWaypoint>(clone, "MoveToFurthestWaypoint").speed =
        engine::Random::Range(kMinSpeed, kMaxSpeed);
}

double BirdHunt_Spawner::NextWait() {
    return ShortenWaitDownTo(waitingTimeReductionSpeed, kMinimumWait);
}

} // namespace game
