#pragma once

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace game {

// A plane's bullet, pushed off by one impulse and flown on by the physics engine: it takes one health point from
// the first other player's plane it touches and ends on anything else that reports the contact (the border), as a
// tank shell does. Its own plane cannot hit itself.
class Dogfight_Projectile : public engine::Component {
public:
    int myPlayerID = 0;
    engine::Prefab destroyParticleTemplate;

    void OnTriggerEnter(engine::Collider3D& other) override;

    void SetPlayerID(int id);
};

} // namespace game
