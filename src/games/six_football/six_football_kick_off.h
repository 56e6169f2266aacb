#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

#include <vector>

namespace game {

// Restarts play after a goal: for goalPause seconds (scaled) it shows its goal sign and lets the ball roll in the
// net, then puts the ball on its starting spot and every footballer back where he started. The ball is rolled off
// at kickOffSpeed towards one of the two goals, drawn at random and up to 45 degrees off the length of the field
// (the world's y axis), so play starts at once and neither side always gets it first.
class SixFootball_KickOff : public engine::Component {
public:
    engine::Ref<engine::Object> ball;
    /// The footballers (people's figures and the computer's); those switched off are skipped.
    std::vector<engine::Ref<engine::Object>> players;
    /// Shown while play waits after a goal.
    engine::Ref<engine::Object> goalSign;
    /// Seconds between the goal and the kick-off.
    float goalPause = 1.2f;
    /// Speed of the ball as it is rolled off, units per second (0 leaves it at rest on its spot).
    float kickOffSpeed = 0.0f;

    void OnStart() override;

    /// Waits goalPause, then kicks off; a second goal meanwhile changes nothing.
    void AfterGoal();
    /// Puts the ball and the footballers back on their starting spots, now, and rolls the ball off.
    void KickOffNow();
    /// True between a goal and its kick-off.
    bool Waiting() const { return waiting_; }

private:
    struct Spot {
        engine::Ref<engine::Object> object;
        engine::Vec3 position{0, 0, 0};
    };

    engine::Routine WaitAndKickOff();
    static void PutBack(const Spot& spot);
    void RollOff();

    std::vector<Spot> spots_;
    bool waiting_ = false;
};

} // namespace game
