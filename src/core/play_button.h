#pragma once

#include "engine/scene/component.h"

namespace game {

// The start signal of a match: its button runs the judge's start event list.
class PlayButton : public engine::Component {
public:
    void StartGameViaConditionManager();
};

} // namespace game
