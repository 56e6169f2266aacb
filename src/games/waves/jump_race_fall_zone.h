#pragma once

// The hot floor under the JumpRace tower: a figure whose middle sinks below the zone's height, falling or riding a
// ledge down, loses one of its hearts and, while it has hearts left, climbs back in on the highest platform of its
// lane that is still low enough to catch it; at zero hearts it is out. The floor is a line across the whole tower, so
// it watches heights: no collider to keep as wide as the lanes in use, and no contact to wait for.

#include "engine/scene/component.h"

namespace game {

class JumpRace_FallZone : public engine::Component {
public:
    int damage = 1;
    /// A figure comes back only on a platform whose top is below this height (world y).
    float respawnCeiling = 4;
    /// ... and at least this far above the zone's height, so that it does not fall straight in again.
    float respawnMargin = 3;

    void OnUpdate() override;

private:
    /// Takes a heart from a figure that sank in and brings it back while it has hearts left.
    void Catch(engine::Object& figure);
    /// Puts a figure with hearts left back on a platform of its lane, or high over it when none is low enough.
    void Respawn(engine::Object& figure, int playerID) const;
};

} // namespace game
