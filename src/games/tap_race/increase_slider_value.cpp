/*
 * Turns a tap into progress on a slider and a point in the shared score ledger. The slider is
 * looked up once at start and scaled to the score to reach, while the ledger and the owner are
 * looked up again at each tap.
 */
#include "games/tap_race/increase_slider_value.h"

#include "core/player_id.h"
#include "core/score_manager.h"
#include "core/win_condition_manager.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/selectable.h"
#include "input/player_control_handler.h"

namespace game {

void IncreaseSliderValue::OnStart() {
    engine::Slider* slider = GetComponent<engine::Slider>();
    mySlider = slider;
    // Without a judge in the scene the slider keeps the maximum it already has.
    const WinConditionManager* judge = GetWorld().FindFirst<WinConditionManager>();
    if (slider != nullptr && judge != nullptr) {
        slider->SetMaxValue(static_cast<float>(judge->scoreToReach));
    }
}

// The handler takes precedence when the object carries both components.
int IncreaseSliderValue::OwnerID() const {
    if (const auto* handler = GetComponent<PlayerControlHandler>()) {
        return handler->myPlayerID;
    }
    if (const auto* id = GetComponent<PlayerID>()) {
        return id->myID;
    }
    return -1;
}

// The bar and the score are independent: a missing slider does not stop the point from being
// counted.
void IncreaseSliderValue::IncreaseValue() {
    if (engine::Slider* slider = mySlider.Get()) {
        slider->SetValue(slider->Value() + 1.0f);
    }
    const int owner = OwnerID();
    ScoreManager* ledger = ScoreManager::Instance.Get();
    // A bar that names no player scores for nobody, as an ID outside the ledger does.
    if (ledger != nullptr && owner >= 0) {
        ledger->IncreasePlayerScore(owner, 1);
    }
}

} // namespace game
