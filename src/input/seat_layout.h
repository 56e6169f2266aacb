#pragma once

#include "engine/core/math.h"
#include "engine/render/render_types.h"
#include "engine/scene/component.h"

namespace engine {
class World;
}

namespace game {

/// The edge of the device a seat faces.
enum class SeatEdge { Bottom, Right, Top, Left };

/// Where one player's controls sit: an anchor on the canvas (fractions, 0..1 from the lower left), the edge he sits
/// at and the rotation (degrees, counter-clockwise) that turns his controls to face him.
struct Seat {
    engine::Vec2 anchor{0.5f, 0.0f};
    SeatEdge edge = SeatEdge::Bottom;
    float rotation = 0.0f;
};

// Places a player's group of controls at his seat around the device for the current player count, turned to face
// him, and hands its playerID to the controls below it before they start. Every game shares the same seats.
class SeatLayout : public engine::Component {
public:
    int playerID = 0;
    float margin = 24.0f;
    bool handIDToControls = true;

    void OnCreate() override;
    void OnStart() override;

    /// The seat of seatIndex for numberOfPlayers (1..6) on a wide (landscape) or tall (portrait) screen; false
    /// outside the table.
    static bool TryGetSeat(int numberOfPlayers, int seatIndex, Seat& out, bool portrait = false);
    /// Places the own rectangle at the seat of playerID for numberOfPlayers; false when there is none.
    bool ApplySeat(int numberOfPlayers);
    /// The edge this seat faces once placed (Bottom before it is).
    SeatEdge Edge() const { return edge_; }
    /// True once the seat was placed for a player who plays.
    bool Placed() const { return placed_; }

    /// The part of a screen (pixels from the top-left) that the active seats of world leave free: from each edge
    /// that holds a seat, everything up to the inner side of its controls and counter is taken away. Play fields
    /// are framed inside it so that no control covers them.
    static engine::Rect FreeScreenRect(const engine::World& world, glm::ivec2 screen);
    /// How deep, in pixels, this seat's controls and counter reach into the screen from its edge.
    float DepthOnScreen(glm::ivec2 screen) const;

private:
    SeatEdge edge_ = SeatEdge::Bottom;
    bool placed_ = false;
};

} // namespace game
