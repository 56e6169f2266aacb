// Cost of one frame of a six-tank Tanks match under autoplay, simulation alone and simulation plus drawing at
// 1920 x 1080 on SDL's GL renderer (Mesa's llvmpipe without a GPU), reported as a fraction of a 120 Hz frame budget
// (goals: under 5 % and under 25 %). A match that ends is replaced by a fresh one outside the timed region, so every
// timed frame is a frame of play.
#include "core/win_condition_manager.h"
#include "input/autoplay.h"

#include "support/frame_budget.h"
#include "support/match_host.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kPlayers = 6;
// Frames run before timing: the rules panel closes and the tanks spread out.
constexpr int kWarmUpFrames = 240;

class Match {
public:
    explicit Match(bool withDrawing) : match_(kPlayers, withDrawing) { Restart(); }

    bool Ended() const {
        const game::WinConditionManager* judge = game::WinConditionManager::Instance.Get();
        return judge == nullptr || judge->GameEnded();
    }
    void Restart() {
        match_.Host().LoadScene("Tanks");
        match_.World().GetSystem<game::Autoplay>().Start(++seed_);
        match_.Host().Step(2);
        if (game::WinConditionManager* judge = game::WinConditionManager::Instance.Get()) {
            judge->StartGame();
        }
        match_.Host().Step(kWarmUpFrames);
    }
    // A match that has ended is replaced by a fresh one, so that every timed frame is a frame of play.
    void PrepareFrame() {
        if (Ended()) {
            Restart();
        }
    }
    void Step() { match_.Step(); }

private:
    bench::MatchHost match_;
    uint32_t seed_ = 0;
};

void RunFrames(benchmark::State& state, bool withDrawing) {
    Match match(withDrawing);
    bench::MeasureFrameBudget(state, match);
}

void BM_TanksSixPlayerFrameSimulation(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_TanksSixPlayerFrameSimulation)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_TanksSixPlayerFrameWithDrawing(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_TanksSixPlayerFrameWithDrawing)->Unit(benchmark::kMicrosecond)->Iterations(1500);

} // namespace

BENCHMARK_MAIN();
