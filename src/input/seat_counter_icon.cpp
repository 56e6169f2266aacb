/*
 * Gives the object's own image the sprite that fits the judge's counter column; an object without
 * an image is left alone.
 */
#include "input/seat_counter_icon.h"

#include "core/win_condition_manager.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace game {

std::string SeatCounterIcon::SpriteForJudge() const {
    const WinConditionManager* judge = WinConditionManager::Instance.Get();
    // Without a judge the column counts as Score, the same fallback as in the header's contract.
    const auto column = judge != nullptr ? judge->showLivesOrScore : WinConditionManager::ShowLivesOrScore::Score;
    switch (column) {
    case WinConditionManager::ShowLivesOrScore::Lives:
        return livesSprite;
    case WinConditionManager::ShowLivesOrScore::Health:
        return healthSprite;
    // Score leaves the switch for the shared return below, which also catches a value outside the
    // enum.
    case WinConditionManager::ShowLivesOrScore::Score:
        break;
    }
    return scoreSprite;
}

void SeatCounterIcon::OnStart() {
    if (auto* image = GetComponent<engine::Image>()) {
        image->sprite = SpriteForJudge();
    }
}

} // namespace game
