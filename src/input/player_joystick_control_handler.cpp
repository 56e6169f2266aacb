/*
 * Ties a player's object to the on-screen joystick with the same player and control ID when it
 * starts, in both directions: the stick calls the Handle methods, and the bound events find the
 * stick's direction through myJoystick.
 */
#include "input/player_joystick_control_handler.h"

#include "core/player_count_manager.h"
#include "engine/scene/world.h"
#include "input/player_control_handler.h"
#include "input/ui_player_control_joystick.h"

namespace game {

void PlayerJoystickControlHandler::OnStart() {
    for (UIPlayerControlJoystick* joystick : GetWorld().FindAll<UIPlayerControlJoystick>()) {
        if (joystick->playerID == myPlayerID && joystick->controlID == controlID) {
            joystick->myControlHandler = RefTo(this);
            // If several sticks match, each of them calls this handler, but myJoystick keeps the
            // last one found, so the IDs should name one stick.
            myJoystick = joystick->RefTo(joystick);
        }
    }
    if (PlayerCountManager::CurrentPlayerCount0To5() < myPlayerID) {
        GetObject().SetActive(false);
    }
    if (setIDToOtherComponents) {
        HandPlayerIDToOtherComponents(GetObject(), myPlayerID);
    }
}

void PlayerJoystickControlHandler::HandleTapInput() {
    tapEvents.Invoke();
}

void PlayerJoystickControlHandler::HandleClickInput() {
    clickEvents.Invoke();
}

void PlayerJoystickControlHandler::HandleDragInput() {
    dragEvents.Invoke();
}

void PlayerJoystickControlHandler::HandleReleaseInput() {
    releaseEvents.Invoke();
}

} // namespace game
