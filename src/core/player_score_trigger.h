#pragma once

#include "engine/scene/component.h"

namespace game {

// On a player object: taking a pick-up tagged "ScoreTrigger" scores its points for the player myID (handed over by
// the player's input handler).
class PlayerScoreTrigger : public engine::Component {
public:
    int myID = 0;
    bool destroyThisOnTrigger = false;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace game
