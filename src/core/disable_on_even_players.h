#pragma once

#include "engine/scene/component.h"

namespace game {

// Removes its object from the match on start when an even number of people play (2, 4 or 6).
class DisableOnEvenPlayers : public engine::Component {
public:
    void OnStart() override;
};

} // namespace game
