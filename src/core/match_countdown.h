#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

#include <string>

namespace game {

// The "3, 2, 1" between the press on Play and the start of the match, big in the middle of the screen. The rules
// panel is already out of the way and the players' controls take presses, so a button held during the count acts the
// moment the match starts. It counts real seconds (time itself stands still before a match) and waits while the game
// is paused; at zero it runs the judge's start list, shows "Go!" a moment and removes itself.
class MatchCountdown : public engine::Component {
public:
    int seconds = 3;
    std::string goText = "Go!";
    float goSeconds = 0.6f;

    void OnStart() override;

    /// True once the judge's start list has run.
    bool Started() const { return started_; }

private:
    engine::Routine CountDownAndStart();
    engine::Routine WaitRealSecondsUnlessPaused(double wait);
    void Show(const std::string& text);

    bool started_ = false;
};

} // namespace game
