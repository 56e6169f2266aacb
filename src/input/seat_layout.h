#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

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

    /// The seat of seatIndex for numberOfPlayers (1..6); false outside the table.
    static bool TryGetSeat(int numberOfPlayers, int seatIndex, Seat& out);
    /// Places the own rectangle at the seat of playerID for numberOfPlayers; false when there is none.
    bool ApplySeat(int numberOfPlayers);
};

} // namespace game
