#pragma once

// The hot floor under the JumpRace tower: a figure that falls into it loses one of its hearts and, while it has
// hearts left, climbs back in on the highest platform of its lane that is still low enough to catch it; at zero
// hearts it is out.

#include "engine/scene/component.h"

namespace game {

class JumpRace_FallZone : public engine::Component {
public:
    int damage = 1;
    /// A figure comes back only on a platform whose top is below this height (world y).
    float respawnCeiling = 4;
    /// ... and at least this far above the zone's own position, so that it does not fall straight in again.
    float respawnMargin = 3;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    /// Puts a figure with hearts left back on a platform of its lane, or high over it when none is low enough.
    void Respawn(engine::Object& figure, int playerID) const;
};

} // namespace game
