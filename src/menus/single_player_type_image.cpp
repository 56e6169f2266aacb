/*
 * Enables the image when the player-count index is 0, meaning one player. The check runs at start
 * and again when UpdatePlayerCountButton asks for it.
 */
#include "menus/single_player_type_image.h"

#include "core/player_count_manager.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace game {

void SinglePlayerTypeImage::OnStart() {
    CheckVisibilityNeeded();
}

void SinglePlayerTypeImage::CheckVisibilityNeeded() {
    if (engine::Image* image = GetObject().GetComponent<engine::Image>()) {
        image->SetEnabled(PlayerCountManager::CurrentPlayerCount0To5() == 0);
    }
}

} // namespace game
