#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "engine/scene/handle.h"

namespace game {

class UIPlayerControlJoystick;

// The receiving end of a player's on-screen joystick, on the player's object in the world: its event lists run on
// tap, every frame while the stick is held, and on release; games read the direction through myJoystick.
class PlayerJoystickControlHandler : public engine::Component {
public:
    int myPlayerID = 0;
    int controlID = 0;
    bool setIDToOtherComponents = true;
    engine::Ref<UIPlayerControlJoystick> myJoystick;
    engine::EventList dragEvents;
    engine::EventList releaseEvents;
    engine::EventList tapEvents;
    engine::EventList clickEvents;

    void OnStart() override;

    void HandleTapInput();
    void HandleClickInput();
    void HandleDragInput();
    void HandleReleaseInput();
};

} // namespace game
