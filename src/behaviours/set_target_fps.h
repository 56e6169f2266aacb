#pragma once

// Sets how many frames per second the app tries to draw, to save battery on phones.

#include "engine/scene/component.h"

namespace game {

class SetTargetFPS : public engine::Component {
public:
    int frameRate = 30;

    void OnStart() override;
};

} // namespace game
