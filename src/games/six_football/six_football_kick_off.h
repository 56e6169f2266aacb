#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

#include <vector>

namespace game {

// Restarts play after a goal: for goalPause seconds (scaled) it shows its goal sign and lets the ball roll in the
// net, then puts the ball on its starting spot at rest and every footballer back where he started.
class SixFootball_KickOff : public engine::Component {
public:
    engine::Ref<engine::Object> ball;
    /// The footballers (people's figures and the computer's); those switched off are skipped.
    std::vector<engine::Ref<engine::Object>> players;
    /// Shown while play waits after a goal.
    engine::Ref<engine::Object> goalSign;
    /// Seconds between the goal and the kick-off.
    float goalPause = 1.2f;

    void OnStart() override;

    /// Waits goalPause, then kicks off; a second goal meanwhile changes nothing.
    void AfterGoal();
    /// Puts the ball and the footballers back on their starting spots at rest, now.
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

    std::vector<Spot> spots_;
    bool waiting_ = false;
};

} // namespace game
