/*
 * Colours the image once on start from playerID, which a successful parent search overwrites first
 * and a failed one leaves as configured.
 */
#include "core/image_color_by_id.h"

#include "core/color_manager.h"
#include "core/player_colors.h"
#include "core/player_id.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace game {

void ImageColorByID::OnStart() {
    if (canFindIDInParent) {
        if (const PlayerID* owner = FindPlayerIDInParents(GetObject())) {
            playerID = owner->myID;
        }
    }
    if (auto* image = GetComponent<engine::Image>()) {
        image->color = ColorManager::PlayerColor(playerID);
    }
}

} // namespace game
