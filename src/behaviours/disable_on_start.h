#pragma once

// Switches its object off when the scene starts, so scene data can keep it visible while editing and hidden in play.

#include "engine/scene/component.h"

namespace game {

class DisableOnStart : public engine::Component {
public:
    void OnStart() override;
};

} // namespace game
