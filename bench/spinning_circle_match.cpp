// Cost of one frame of a six-player SpinningCircle match with a circle on every spawn marker, simulation alone and
// simulation plus drawing at 1920 x 1080 on SDL's GL renderer (Mesa's llvmpipe without a GPU), reported as a
// fraction of a 120 Hz frame budget (goals: under 5 % and under 25 %). Nobody taps, so no circle is taken and the
// match never ends; before every timed frame the spawner fills any marker that came free all the same.
#include "core/win_condition_manager.h"
#include "games/waves/spawn_position.h"
#include "games/waves/spinning_circle_spawner.h"
#include "input/autoplay.h"

#include "support/frame_budget.h"
#include "support/match_host.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kPlayers = 6;
// Ten seconds of the full wheel before timing, so that every circle has settled into its spin.
constexpr int kWarmUpFrames = 10 * 60;

class Match {
public:
    explicit Match(bool withDrawing) : match_(kPlayers, withDrawing) {
        match_.Host().LoadScene("SpinningCircle");
        match_.World().GetSystem<game::Autoplay>().Stop();
        match_.Host().Step(2);
        if (game::WinConditionManager* judge = game::WinConditionManager::Instance.Get()) {
            judge->StartGame();
        }
        match_.StepUndrawn(kWarmUpFrames);
    }
    void PrepareFrame() {
        for (game::SpinningCircleSpawner* spawner : match_.World().FindAll<game::SpinningCircleSpawner>()) {
            spawner->FillUpAllPositions();
        }
    }
    void Step() { match_.Step(); }
    /// True when the scene has markers and a circle sits on every one of them.
    bool EveryMarkerFull() {
        const std::vector<game::SpawnPosition*> markers = match_.World().FindAll<game::SpawnPosition>();
        return !markers.empty() && std::all_of(markers.begin(), markers.end(), [](const game::SpawnPosition* marker) {
            return marker->HasSpawnedObject();
        });
    }

private:
    bench::MatchHost match_;
};

void RunFrames(benchmark::State& state, bool withDrawing) {
    Match match(withDrawing);
    match.PrepareFrame();
    if (!match.EveryMarkerFull()) {
        state.SkipWithError("the markers are not all full");
        return;
    }
    bench::MeasureFrameBudget(state, match);
}

void BM_SpinningCircleSixPlayerFullMarkersSimulation(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_SpinningCircleSixPlayerFullMarkersSimulation)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_SpinningCircleSixPlayerFullMarkersWithDrawing(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_SpinningCircleSixPlayerFullMarkersWithDrawing)->Unit(benchmark::kMicrosecond)->Iterations(1500);

} // namespace

BENCHMARK_MAIN();
