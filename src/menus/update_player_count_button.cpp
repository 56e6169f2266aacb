/*
 * Shows the sprite for the current player count and then has the one-player markers check
 * themselves. It does so at start; after a later change of count, UpdateImage has to be called
 * again.
 */
#include "menus/update_player_count_button.h"

#include "core/player_count_manager.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "menus/single_player_type_image.h"

namespace game {

void UpdatePlayerCountButton::OnStart() {
    UpdateImage();
}

void UpdatePlayerCountButton::UpdateImage() {
    // The count index already falls back to one player for a value outside 0..5; say so, since it hides a bad value.
    const PlayerCountManager* manager = PlayerCountManager::Instance.Get();
    if (manager != nullptr) {
        const auto raw = static_cast<int>(manager->playerCount);
        if (raw < 0 || raw > 5) {
            engine::Log::Info("UpdatePlayerCountButton: player count " + std::to_string(raw) +
                              " is out of range, showing one player");
        }
    }
    const int index = PlayerCountManager::CurrentPlayerCount0To5();
    engine::Image* image = targetImage.Get();
    // The list is indexed from 0, so the first sprite stands for one player; a list that is too
    // short leaves the old picture in place.
    if (image != nullptr && static_cast<size_t>(index) < playerCountSprites.size()) {
        image->sprite = playerCountSprites[static_cast<size_t>(index)];
    } else if (image != nullptr) {
        // The index is shifted to the number of people: index 3 is logged as 4.
        engine::Log::Info("UpdatePlayerCountButton: no sprite for player count " + std::to_string(index + 1));
    }
    // Runs even without a target image or sprite, so the markers still follow the count.
    UpdateSinglePlayerTypeImages();
}

void UpdatePlayerCountButton::UpdateSinglePlayerTypeImages() {
    for (SinglePlayerTypeImage* marker : GetWorld().FindAll<SinglePlayerTypeImage>()) {
        marker->CheckVisibilityNeeded();
    }
}

} // namespace game
