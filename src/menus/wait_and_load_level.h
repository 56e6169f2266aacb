#pragma once

#include "engine/scene/component.h"

#include <string>

namespace game {

// Moves on from a short notice or splash scene by itself: loads levelToLoad 1.5 s of game time after it starts.
class WaitAndLoadLevel : public engine::Component {
public:
    std::string levelToLoad;

    void OnStart() override;

private:
    engine::Routine WaitAndLoadNow();
};

} // namespace game
