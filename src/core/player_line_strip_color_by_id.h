#pragma once

#include "core/player_id.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

// Draws the line strip of its object (a trail, a snake body) solid and opaque in the colour of its owner, once at
// the start.
class PlayerLineStripColorByID : public engine::Component {
public:
    engine::Ref<PlayerID> playerID;
    bool canFindIDInParent = true;

    void OnStart() override;
};

} // namespace game
