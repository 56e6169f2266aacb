#pragma once

#include "engine/scene/component.h"

#include <string>

namespace game {

// The loader that menu and game-over buttons call: loads a scene by name (telling analytics first), later, or quits.
class LoadLevel : public engine::Component {
public:
    void LoadLevelNow(std::string levelName);
    void WaitAndLoadLevel(std::string levelName);
    void WaitAndExitApp();

private:
    engine::Routine WaitAndLoadNow(std::string levelName);
    engine::Routine WaitAndQuitNow();
};

} // namespace game
