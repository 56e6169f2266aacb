#pragma once

// Puts a player's piece of the field (a cannon, a goal, a base) on the border of the framed arena next to that
// player's seat, so that everyone finds his own piece in front of his controls whatever the player count and the
// screen's shape. The arena is the one the main camera's ArenaFraming shows; the place follows the seat when the
// screen changes size.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

class ArenaFraming;

class ArenaSeatPlacement : public engine::Component {
public:
    /// The seat followed; a PlayerID on the object takes precedence.
    int playerID = 0;
    /// World units between the arena's border and the piece.
    float inset = 1.0f;
    /// Turns the object so that its x axis points at the arena's centre.
    bool faceCentre = true;

    void OnStart() override;
    void OnLateUpdate() override;

    /// The point of the border of an arena (centre, size, both world units), moved inset towards the centre, in
    /// the direction of a world point as seen from the centre.
    static engine::Vec2 BorderPointTowards(engine::Vec2 centre, engine::Vec2 size, float inset, engine::Vec2 towards);
    /// Places the object now for the current seats, screen and framing; false when it cannot.
    bool Place();

private:
    glm::ivec2 placedFor_{0, 0};
};

} // namespace game
