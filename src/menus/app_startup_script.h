#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event_list.h"

namespace game {

// Runs its actions on the first scene start after launch only, not when the player comes back to that scene, then
// removes its object.
class AppStartupScript : public engine::Component {
public:
    static inline bool veryFirstCallInApp = true;

    engine::EventList eventsOnFirstStart;

    void OnStart() override;
};

} // namespace game
