#pragma once

// Sets the speed of every mover with a given tag when the scene starts, including movers on objects that are still
// switched off and on the templates that later clones copy, so a scene can tune the pace of its pieces in one place.

#include "engine/scene/component.h"

#include <string>

namespace game {

class SetMoveInDirectionSpeed : public engine::Component {
public:
    float newSpeed = 14;
    std::string gameObjectTag = "Player";

    void OnStart() override;
};

} // namespace game
