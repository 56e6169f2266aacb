// Cost of one frame of a six-player SixFootball match under autoplay (six footballers (and the ball)), simulation alone
// and simulation plus drawing at 1920 x 1080 on SDL's GL renderer (Mesa's llvmpipe without a GPU), reported as a
// fraction of a 120 Hz frame budget (goals: under 5 % and under 25 %). A match that ends is replaced by a fresh one
// outside the timed region, so every timed frame is a frame of play.
#include "support/frame_budget.h"
#include "support/restarting_match.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPlayers = 6;
// Frames run before timing: the time scale ramps up and play is under way.
constexpr int kWarmUpFrames = 180;

void RunFrames(benchmark::State& state, bool withDrawing) {
    bench::RestartingMatch match("SixFootball", kPlayers, withDrawing, kWarmUpFrames);
    bench::MeasureFrameBudget(state, match);
}

void BM_SixFootballSixPlayerFrameSimulation(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_SixFootballSixPlayerFrameSimulation)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_SixFootballSixPlayerFrameWithDrawing(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_SixFootballSixPlayerFrameWithDrawing)->Unit(benchmark::kMicrosecond)->Iterations(1500);

} // namespace

BENCHMARK_MAIN();
