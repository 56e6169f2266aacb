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
};

} // namespace game
