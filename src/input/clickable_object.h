#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event_list.h"

namespace game {

// A world object that reacts to being tapped: the scene's InputHandler calls HandleClick, which runs eventsOnClick.
class ClickableObject : public engine::Component {
public:
    engine::EventList eventsOnClick;

    void HandleClick() { eventsOnClick.Invoke(); }
};

} // namespace game
