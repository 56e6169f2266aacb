#pragma once

#include "core/win_condition_manager.h"
#include "input/autoplay.h"

#include "support/match_host.h"

#include <cstdint>
#include <string>
#include <utility>

namespace bench {

/// A scene played under autoplay for benchmarks: the rules panel is skipped (the judge starts the match at once) and
/// warm-up frames run before timing; a match that ends is replaced by a fresh one outside the timed region, so every
/// timed frame is a frame of play.
class ReplayingMatch {
public:
    ReplayingMatch(std::string scene, int players, bool withDrawing, int warmUpFrames)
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
    }
    void PrepareFrame() {
        if (Ended()) {
            Restart();
        }
    }
    void Step() { match_.Step(); }

private:
    std::string scene_;
    int warmUpFrames_;
    MatchHost match_;
    uint32_t seed_ = 0;
};

} // namespace bench
