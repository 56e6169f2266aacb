#pragma once

// A line of tappable squares: on start it deals its squares out two by two to the player IDs, at random places,
// and colours them; it disappears with its squares when it falls into an area tagged "DeathTrigger".

#include "engine/scene/component.h"

#include <vector>

namespace game {

class FallingSquares_Square;

class FallingSquares_Line : public engine::Component {
public:
    void OnStart() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Shuffles the squares in place (every order equally likely) and returns them.
    static std::vector<FallingSquares_Square*>& ShuffleList(std::vector<FallingSquares_Square*>& squares);
};

} // namespace game
