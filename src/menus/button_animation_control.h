#pragma once

#include "engine/scene/component.h"

namespace game {

// Sets the open state of the state machine on its own object from an event list that passes a boolean.
class ButtonAnimationControl : public engine::Component {
public:
    void SetAnimatorIsOpen(bool value);
};

} // namespace game
