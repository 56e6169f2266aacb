#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Collider2D;
}

namespace game {

class ScoreManager;
class SixFootball_KickOff;

// A goal's trigger area, behind its goal line. When the ball (tagged "Ball") enters it, every player of the side
// that attacks this goal scores one point, and the kick-off puts the ball back on the centre spot. The players are
// split into two sides by their ID: even IDs (players 1, 3, 5) defend the lower goal and attack the upper one, odd
// IDs (players 2, 4, 6 and the computer of a one-person match) defend the upper goal.
class SixFootball_Goal : public engine::Component {
public:
    /// The side that scores when the ball enters this goal: 0 for the even IDs, 1 for the odd ones.
    int scoringSide = 0;
    /// Restarts play after the goal; while it waits, the ball scores no second time.
    engine::Ref<SixFootball_KickOff> kickOff;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// The side (0 or 1) of a player ID.
    static int SideOf(int playerID) { return playerID % 2; }
    /// One point for every slot of the ledger on side, judged once, after all of them have it, so that a side
    /// reaching the target wins together.
    static void ScoreForSide(ScoreManager& ledger, int side);
};

} // namespace game
