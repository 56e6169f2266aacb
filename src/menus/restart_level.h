#pragma once

#include "engine/scene/component.h"

namespace game {

// The restart button of the game-over panel: plays the same game again by loading the active scene anew.
class RestartLevel : public engine::Component {
public:
    void RestartNow();
};

} // namespace game
