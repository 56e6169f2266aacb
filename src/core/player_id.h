#pragma once

#include "engine/scene/component.h"

namespace game {

// Marks a world object, projectile or trail as belonging to one player; games, scoring contacts and the colour
// components read the ID from it.
class PlayerID : public engine::Component {
public:
    int myID = 0;

    void SetID(int id) { myID = id; }
};

} // namespace game
