#pragma once

#include "engine/scene/component.h"

namespace game {

// Opens and closes the state machine panel on its own object for buttons in scene data.
class AnimatorControl : public engine::Component {
public:
    void OpenAnimation();
    void CloseAnimation();
};

} // namespace game
