#pragma once

#include "engine/animation/state_behaviour.h"

#include <string>

namespace game {

// Attached to a state of a panel's state machine: sets one of its boolean parameters to true on entering the state
// (a panel that closes itself again once it has opened, say).
class SetValueTrue : public engine::StateBehaviour {
public:
    std::string parameterName;

    void OnStateEnter(engine::Animator& animator) override;
};

} // namespace game
