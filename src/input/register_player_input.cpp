/*
 * Enters the input components in the engine's registry under string names, with the fields that
 * data can fill and the operations that event lists can call. The on-screen controls work as a
 * chain: SeatLayout hands its player ID to the controls below it, the handlers look up the
 * controls by that ID on start, and the controls then call the handlers, which run their event
 * lists. Start order matters for this, so the seat layout and the two handler types get an
 * explicit one; the other components keep the engine's default.
 */
#include "input/register_player_input.h"

#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "input/clickable_object.h"
#include "input/destroy_object_on_input.h"
#include "input/input_handler.h"
#include "input/move_object_with_joystick.h"
#include "input/player_control_handler.h"
#include "input/player_joystick_control_handler.h"
#include "input/seat_counter_icon.h"
#include "input/seat_layout.h"
#include "input/tap_to_kill_and_score.h"
#include "input/ui_player_contro_button.h"
#include "input/ui_player_control_joystick.h"

namespace game {

namespace {

// Handlers hand their player ID to the colour and scoring components of their object, so they start first; seats
// are placed before anything reads their controls' positions.
constexpr int kSeatLayoutOrder = -60;
// Both handler types share this value, so nothing may rely on a button handler starting before a
// joystick handler or the other way round.
constexpr int kHandlerOrder = -50;

} // namespace

// Names are plain strings beside member pointers: renaming a member in C++ leaves the registered
// name as it was, so the two have to be kept in step by hand.
void RegisterPlayerInput(engine::Registry& registry) {
    // A myControlHandler filled in from data is replaced as soon as a handler with the same two
    // IDs starts. The Button reference and the mouse state are left out because the component sets
    // them itself.
    registry.Component<UIPlayerControButton>("UIPlayerControButton")
        .Field("playerID", &UIPlayerControButton::playerID)
        .Field("controlID", &UIPlayerControButton::controlID)
        .Field("myControlHandler", &UIPlayerControButton::myControlHandler);
    // Each event list has an operation that invokes it, so other event lists can trigger the same
    // reaction without a button.
    registry.Component<PlayerControlHandler>("PlayerControlHandler")
        .Field("myPlayerID", &PlayerControlHandler::myPlayerID)
        .Field("controlID", &PlayerControlHandler::controlID)
        .Field("setIDToOtherComponents", &PlayerControlHandler::setIDToOtherComponents)
        .Field("tapEvents", &PlayerControlHandler::tapEvents)
        .Field("clickEvents", &PlayerControlHandler::clickEvents)
        .Field("pressEvents", &PlayerControlHandler::pressEvents)
        .Field("releaseEvents", &PlayerControlHandler::releaseEvents)
        .Operation("HandleTapInput", &PlayerControlHandler::HandleTapInput)
        .Operation("HandleClickInput", &PlayerControlHandler::HandleClickInput)
        .Operation("HandlePressInput", &PlayerControlHandler::HandlePressInput)
        .Operation("HandleReleaseInput", &PlayerControlHandler::HandleReleaseInput)
        .ExecutionOrder(kHandlerOrder);

    // xOffset and yOffset are added to the direction before its length is limited to 1, so they
    // shift the stick's neutral point. inputVector is a result that each press or drag with a
    // usable position overwrites.
    registry.Component<UIPlayerControlJoystick>("UIPlayerControlJoystick")
        .Field("playerID", &UIPlayerControlJoystick::playerID)
        .Field("controlID", &UIPlayerControlJoystick::controlID)
        .Field("myControlHandler", &UIPlayerControlJoystick::myControlHandler)
        .Field("inputVector", &UIPlayerControlJoystick::inputVector)
        .Field("xOffset", &UIPlayerControlJoystick::xOffset)
        .Field("yOffset", &UIPlayerControlJoystick::yOffset);
    // myJoystick is set again on start when a stick with the same IDs is found. The drag list
    // takes the place of the button handler's press list, because a held stick reports
    // continuously.
    registry.Component<PlayerJoystickControlHandler>("PlayerJoystickControlHandler")
        .Field("myPlayerID", &PlayerJoystickControlHandler::myPlayerID)
        .Field("controlID", &PlayerJoystickControlHandler::controlID)
        .Field("setIDToOtherComponents", &PlayerJoystickControlHandler::setIDToOtherComponents)
        .Field("myJoystick", &PlayerJoystickControlHandler::myJoystick)
        .Field("dragEvents", &PlayerJoystickControlHandler::dragEvents)
        .Field("releaseEvents", &PlayerJoystickControlHandler::releaseEvents)
        .Field("tapEvents", &PlayerJoystickControlHandler::tapEvents)
        .Field("clickEvents", &PlayerJoystickControlHandler::clickEvents)
        .Operation("HandleTapInput", &PlayerJoystickControlHandler::HandleTapInput)
        .Operation("HandleClickInput", &PlayerJoystickControlHandler::HandleClickInput)
        .Operation("HandleDragInput", &PlayerJoystickControlHandler::HandleDragInput)
        .Operation("HandleReleaseInput", &PlayerJoystickControlHandler::HandleReleaseInput)
        .ExecutionOrder(kHandlerOrder);
    // Movement and stopping are operations so that they can be bound to event lists, such as the
    // dragEvents and releaseEvents of a joystick handler.
    registry.Component<MoveObjectWithJoystick>("MoveObjectWithJoystick")
        .Field("speed", &MoveObjectWithJoystick::speed)
        .Field("joystickControlHandler", &MoveObjectWithJoystick::joystickControlHandler)
        .Field("usePhysicsBodyToMove", &MoveObjectWithJoystick::usePhysicsBodyToMove)
        .Field("followScreen", &MoveObjectWithJoystick::followScreen)
        .Operation("MoveByJoystickInput", &MoveObjectWithJoystick::MoveByJoystickInput)
        .Operation("StopMovement", &MoveObjectWithJoystick::StopMovement);

    registry.Component<InputHandler>("InputHandler").Operation("HitObject", &InputHandler::HitObject);
    registry.Component<ClickableObject>("ClickableObject")
        .Field("eventsOnClick", &ClickableObject::eventsOnClick)
        .Operation("HandleClick", &ClickableObject::HandleClick);
    // myPlayerID counts only in a scene without a score ledger, since OnStart otherwise takes a
    // new ID from it; myColor is recomputed on start in either case.
    registry.Component<TapToKillAndScore>("TapToKillAndScore")
        .Field("myColor", &TapToKillAndScore::myColor)
        .Field("myPlayerID", &TapToKillAndScore::myPlayerID)
        .Field("optionalKillParticles", &TapToKillAndScore::optionalKillParticles)
        .Operation("ClickObject", &TapToKillAndScore::ClickObject);
    registry.Component<DestroyObjectOnInput>("DestroyObjectOnInput");

    // The sprites are read once, on start, so a later change to these fields does not reach the
    // image.
    registry.Component<SeatCounterIcon>("SeatCounterIcon")
        .Field("livesSprite", &SeatCounterIcon::livesSprite)
        .Field("healthSprite", &SeatCounterIcon::healthSprite)
        .Field("scoreSprite", &SeatCounterIcon::scoreSprite);

    // handIDToControls is read in OnCreate and has to be set by then. margin pushes the seat
    // inward from its edge: 24 gives a position of (0, 24) at the bottom and (-24, 0) on the
    // right.
    registry.Component<SeatLayout>("SeatLayout")
        .Field("playerID", &SeatLayout::playerID)
        .Field("margin", &SeatLayout::margin)
        .Field("handIDToControls", &SeatLayout::handIDToControls)
        .ExecutionOrder(kSeatLayoutOrder);
}

} // namespace game
