/*
 * Each spawn places one clone of the line template at the spawn point.
 */
#include "games/waves/falling_squares_spawner.h"

namespace game {

void FallingSquares_Spawner::SpawnOne() {
    CloneAt(lineTemplate, PositionOf(spawnPosition, "spawnPosition"));
}

} // namespace game
