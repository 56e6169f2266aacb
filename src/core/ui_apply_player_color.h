#pragma once

#include "engine/scene/component.h"

namespace game {

// Paints a user-interface element (a player's button, slider or panel) in the colour of myPlayerID once, on start.
class UIApplyPlayerColor : public engine::Component {
public:
    int myPlayerID = 0;

    void OnStart() override;
};

} // namespace game
