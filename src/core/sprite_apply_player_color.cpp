/*
 * Settles which player ID applies, then colours the sprite on the same object with it. The lookup
 * has to come first, as the colour is fetched only once.
 */
#include "core/sprite_apply_player_color.h"

#include "core/color_manager.h"
#include "core/player_colors.h"
#include "core/player_id.h"
#include "engine/core/log.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"

namespace game {

void SpriteApplyPlayerColor::OnStart() {
    if (canFindIDInParent) {
        if (const PlayerID* owner = FindPlayerIDInParents(GetObject())) {
            myPlayerID = owner->myID;
        } else {
            // A failed search is not fatal: the field keeps its value and the sprite is tinted
            // with that.
            engine::Log::Error(GetObject().name + ": SpriteApplyPlayerColor found no PlayerID on itself or a parent");
        }
    }
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
        sprite->color = ColorManager::PlayerColor(myPlayerID);
    }
}

} // namespace game
