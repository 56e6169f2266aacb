#pragma once

#include "engine/scene/component.h"

namespace game {

// Removes its object from the match on start when the player with ID myID does not take part.
class DisableIfPlayerCountTooLow : public engine::Component {
public:
    int myID = 0;

    void OnStart() override;
};

} // namespace game
