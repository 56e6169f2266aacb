#pragma once

#include "engine/scene/component.h"

namespace game {

// Tints the sprite of its object in a player's colour once, when the scene starts. The ID is its own field (handed
// over by an input handler or a target before this starts) or the PlayerID found on the object or an ancestor.
class SpriteApplyPlayerColor : public engine::Component {
public:
    int myPlayerID = 0;
    bool canFindIDInParent = false;

    void OnStart() override;
};

} // namespace game
