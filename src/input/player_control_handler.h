#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event_list.h"

namespace game {

// The receiving end of a player's on-screen button, on the player's object in the world: it turns the button's tap,
// press and release into event lists that scene data binds to the game's operations (jump, shoot, turn...).
class PlayerControlHandler : public engine::Component {
public:
    int myPlayerID = 0;
    int controlID = 0;
    bool setIDToOtherComponents = true;
    engine::EventList tapEvents;
    engine::EventList clickEvents;
    engine::EventList pressEvents;
    engine::EventList releaseEvents;

    void OnStart() override;

    void HandleTapInput();
    void HandleClickInput();
    void HandlePressInput();
    void HandleReleaseInput();
};

/// Hands a player ID to the colour and scoring components of object before they start.
void HandPlayerIDToOtherComponents(engine::Object& object, int playerID);

} // namespace game
