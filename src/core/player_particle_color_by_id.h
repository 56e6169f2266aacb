#pragma once

#include "core/player_id.h"
#include "engine/graphics/gradient.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

// Gives the particle effect of its object (exhaust, sparks, explosions) its owner's colour as start colour, once at
// the start, whatever the colour mode of the scene data.
class PlayerParticleColorByID : public engine::Component {
public:
    engine::Ref<PlayerID> playerID;
    bool canFindIDInParent = true;
    engine::MinMaxGradient colors;

    void OnStart() override;

    /// start with every colour it can pick in color; the two-colour and gradient modes keep their opacity.
    static engine::MinMaxGradient InPlayerColor(engine::MinMaxGradient start, const engine::Color& color);
};

} // namespace game
