#pragma once

#include "engine/scene/component.h"

namespace game {

// A one-player marker (the computer-opponent badge): its image shows only while one person plays.
class SinglePlayerTypeImage : public engine::Component {
public:
    void OnStart() override;

    void CheckVisibilityNeeded();
};

} // namespace game
