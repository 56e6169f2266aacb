#pragma once

#include "engine/animation/state_behaviour.h"

#include <string>

namespace game {

// Attached to a state of a panel's state machine: sets one of its boolean parameters to false on entering the state.
class SetValueFalse : public engine::StateBehaviour {
public:
    std::string parameterName;

    void OnStateEnter(engine::Animator& animator) override;
};

} // namespace game
