#pragma once

#include "core/win_condition_manager.h"
#include "input/autoplay.h"

#include "support/match_host.h"

#include <cstdint>
#include <string>

namespace bench {

/// A match of a game scene under autoplay for MeasureFrameBudget: started at once (no rules panel), run for some
/// warm-up frames, and replaced by a fresh one with the next seed outside the timed region when it has ended, so that
/// every timed frame is a frame of play.
class RestartingMatch {
public:
    RestartingMatch(std::string scene, int players, bool withDrawing, int warmUpFrames)
        : scene_(std::move(scene)), warmUpFrames_(warmUpFrames), match_(players, withDrawing) {
        Restart();
    }

    bool Ended() const {
        const game::WinConditionManager* judge = game::WinConditionManager::Instance.Get();
        return judge == nullptr || judge->GameEnded();
    }
    void Restart() {
        match_.Host().LoadScene(scene_);
        match_.World().GetSystem<game::Autoplay>().Start(++seed_);
        match_.Host().Step(2);
        if (game::WinConditionManager* judge = game::WinConditionManager::Instance.Get()) {
            judge->StartGame();
        }
        match_.Host().Step(warmUpFrames_);
        ++matches_;
    }
    void PrepareFrame() {
        if (Ended()) {
            Restart();
        }
    }
    void Step() { match_.Step(); }
    engine::World& World() { return match_.World(); }
    /// Matches started so far.
    int Matches() const { return matches_; }

private:
    std::string scene_;
    int warmUpFrames_;
    MatchHost match_;
    uint32_t seed_ = 0;
    int matches_ = 0;
};

} // namespace bench
