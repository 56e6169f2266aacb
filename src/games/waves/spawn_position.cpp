/*
 * Answers whether a marker is occupied by testing its object handle.
 */
#include "games/waves/spawn_position.h"

#include "engine/scene/object.h"

namespace game {

bool SpawnPosition::HasSpawnedObject() const {
    return static_cast<bool>(mySpawnedObject);
}

} // namespace game
