/*
 * Finds an object's PlayerID through the engine's parent search.
 */
#include "core/player_colors.h"

#include "core/player_id.h"
#include "engine/scene/object.h"

namespace game {

PlayerID* FindPlayerIDInParents(const engine::Object& object) {
    return object.GetComponentInParent<PlayerID>();
}

} // namespace game
