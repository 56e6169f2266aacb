#pragma once

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace game {

// A tank shell: it takes one health point from the first other player's tank it touches and ends on anything else
// that reports the contact (walls, obstacles). Its own tank cannot hit itself.
class Tanks_Projectile : public engine::Component {
public:
    int myPlayerID = 0;
    engine::Prefab destroyParticleTemplate;

    void OnTriggerEnter(engine::Collider3D& other) override;

    /// What a shot of player myPlayerID does when it touches other: nothing when other is that player's own object;
    /// otherwise one hit point off another player's health, then the shot ends, leaving the effect if there is one.
    static void HitAndEnd(engine::Component& shot, engine::Collider3D& other, int myPlayerID,
                          const engine::Prefab& destroyParticleTemplate);
};

} // namespace game
