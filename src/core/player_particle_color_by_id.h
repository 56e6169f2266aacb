#pragma once

#include "core/player_id.h"
#include "engine/graphics/gradient.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

// Gives the particle effect of its object (exhaust, sparks, explosions) its owner's colour as start colour, once at
// the start; the colour setting in scene data keeps its mode.
class PlayerParticleColorByID : public engine::Component {
public:
    engine::Ref<PlayerID> playerID;
    bool canFindIDInParent = true;
    engine::MinMaxGradient colors;

    void OnStart() override;
};

} // namespace game
