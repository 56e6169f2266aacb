// Cost of one frame of a six-tank Tanks match under autoplay, simulation alone and simulation plus drawing at
// 1920 x 1080 on SDL's GL renderer (Mesa's llvmpipe without a GPU), reported as a fraction of a 120 Hz frame budget
// (goals: under 5 % and under 25 %). A match that ends is replaced by a fresh one outside the timed region, so every
// timed frame is a frame of play.
#include "support/frame_budget.h"
#include "support/restarting_match.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPlayers = 6;
// Frames run before timing: the rules panel closes and the tanks spread out.
constexpr int kWarmUpFrames = 240;

void RunFrames(benchmark::State& state, bool withDrawing) {
    bench::RestartingMatch match("Tanks", kPlayers, withDrawing, kWarmUpFrames);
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
