// Cost of one frame of a six-player TapRace match under autoplay (six tappers), simulation alone and simulation plus
// drawing at 1920 x 1080 on SDL's GL renderer (Mesa's llvmpipe without a GPU), reported as a fraction of a 120 Hz
// frame budget (goals: under 5 % and under 25 %). A match that ends is replaced by a fresh one outside the timed
// region, so every timed frame is a frame of play.
#include "support/frame_budget.h"
#include "support/restarting_match.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPlayers = 6;
// Frames run before timing: the time scale ramps up and play is under way.
constexpr int kWarmUpFrames = 180;

void RunFrames(benchmark::State& state, bool withDrawing) {
    bench::RestartingMatch match("TapRace", kPlayers, withDrawing, kWarmUpFrames);
    bench::MeasureFrameBudget(state, match);
}

void BM_TapRaceSixPlayerFrameSimulation(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_TapRaceSixPlayerFrameSimulation)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_TapRaceSixPlayerFrameWithDrawing(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_TapRaceSixPlayerFrameWithDrawing)->Unit(benchmark::kMicrosecond)->Iterations(1500);

} // namespace

BENCHMARK_MAIN();
