/*
 * Ties a player's object to the on-screen buttons with the same player and control ID when it
 * starts, after which those buttons call the Handle methods directly and each of these runs its
 * own event list.
 */
#include "input/player_control_handler.h"

#include "core/player_count_manager.h"
#include "core/player_score_trigger.h"
#include "core/sprite_apply_player_color.h"
#include "engine/scene/world.h"
#include "input/ui_player_contro_button.h"

namespace game {

void HandPlayerIDToOtherComponents(engine::Object& object, int playerID) {
    if (auto* tint = object.GetComponent<SpriteApplyPlayerColor>()) {
        tint->myPlayerID = playerID;
    }
    if (auto* scoring = object.GetComponent<PlayerScoreTrigger>()) {
        scoring->myID = playerID;
    }
}

void PlayerControlHandler::OnStart() {
    for (UIPlayerControButton* button : GetWorld().FindAll<UIPlayerControButton>()) {
        if (button->playerID == myPlayerID && button->controlID == controlID) {
            // The link is stored in the button, so if two handlers carry the same pair of IDs, the
            // one that starts last gets the input.
            button->myControlHandler = RefTo(this);
        }
    }
    // The count serves as the highest ID in play: at a value of 1, IDs 0 and 1 stay and an object
    // with ID 2 is switched off.
    if (PlayerCountManager::CurrentPlayerCount0To5() < myPlayerID) {
        GetObject().SetActive(false);
    }
    if (setIDToOtherComponents) {
        HandPlayerIDToOtherComponents(GetObject(), myPlayerID);
    }
}

void PlayerControlHandler::HandleTapInput() {
    tapEvents.Invoke();
}

void PlayerControlHandler::HandleClickInput() {
    clickEvents.Invoke();
}

void PlayerControlHandler::HandlePressInput() {
    pressEvents.Invoke();
}

void PlayerControlHandler::HandleReleaseInput() {
    releaseEvents.Invoke();
}

} // namespace game
