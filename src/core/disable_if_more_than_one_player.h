#pragma once

#include "engine/scene/component.h"

namespace game {

// Removes its object from the match on start when two or more people play.
class DisableIfMoreThanOnePlayer : public engine::Component {
public:
    void OnStart() override;
};

} // namespace game
