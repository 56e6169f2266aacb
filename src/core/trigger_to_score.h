#pragma once

#include "engine/scene/component.h"

namespace game {

// A score pick-up: the player object that touches it scores scoreValue (the player's PlayerScoreTrigger does the
// work); the pick-up may vanish when taken.
class TriggerToScore : public engine::Component {
public:
    int scoreValue = 1;
    bool destroyOnTrigger = false;
};

} // namespace game
