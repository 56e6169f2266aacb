#pragma once

// One tappable square of a falling-squares line: a tap scores one point for the square's owner, whoever tapped it,
// and removes the square. The wave spawner switches squares off outside the match, and a switched-off square ignores
// taps.

#include "engine/core/color.h"
#include "engine/scene/component.h"

namespace game {

class FallingSquares_Square : public engine::Component {
public:
    engine::Color myColor;
    int myPlayerID = 0;

    /// Takes the owner's ID and colour and tints the square's sprite.
    void SetIDAndColor(int id, const engine::Color& c);
    /// Scores for the owner and removes the square, unless the square is switched off.
    void ClickObject();
};

} // namespace game
