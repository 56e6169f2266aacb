#pragma once

#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace game {

// A tappable object in a player's colour: tapping it scores a point for that player, leaves a coloured effect and
// removes it.
class TapToKillAndScore : public engine::Component {
public:
    engine::Color myColor;
    int myPlayerID = 0;
    engine::Prefab optionalKillParticles;

    void OnStart() override;

    /// Takes the player's ID and colour; the sprite keeps its own alpha.
    void SetIDAndColor(int id, const engine::Color& c);
    void ClickObject();
};

} // namespace game
