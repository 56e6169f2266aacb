#pragma once

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace game {

// The start signal of a match: its button runs the judge's start event list. With a countdown template it first
// closes its panel and shows the countdown (cloned under its canvas), which starts the match at zero; a second press
// meanwhile does nothing.
class PlayButton : public engine::Component {
public:
    engine::Prefab countdownTemplate;

    void StartGameViaConditionManager();

private:
    bool counting_ = false;
};

} // namespace game
