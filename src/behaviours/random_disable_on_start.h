#pragma once

// Keeps its object in the scene only with a given chance in percent, so that repeated plays look different.

#include "engine/scene/component.h"

namespace game {

class RandomDisableOnStart : public engine::Component {
public:
    /// The object stays when a draw of 0..99 is at most this value.
    float chanceToStay = 50;

    void OnStart() override;
};

} // namespace game
