#pragma once

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace game {

// A pick-up lying in the arena: the first tank to drive over it fires almost at once and then gets a burst of
// quick shots at a fifth of its cooldown.
class Tanks_PowerUp_QuickShot : public engine::Component {
public:
    /// Seconds until the first shot after a pick-up.
    static constexpr float kFirstShotDelay = 0.05f;

    int quickShotAmount = 7;
    engine::Prefab pickupParticlesTemplate;

    void OnTriggerEnter(engine::Collider3D& other) override;
};

} // namespace game
