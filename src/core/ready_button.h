#pragma once

#include "engine/scene/component.h"

namespace game {

// A single-use start signal for scenes that stand still until the players are ready: it lets time run and hides
// its own button.
class ReadyButton : public engine::Component {
public:
    bool readyWasSet = false;

    void SetReady();
};

} // namespace game
