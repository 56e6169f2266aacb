// Cost of one frame of the busiest moment of a six-player Dot wars match: every building owned by a player and sending
// a stream of dots along one of its roads, simulation alone and simulation plus drawing at 1920 x 1080
// on SDL's GL renderer (Mesa's llvmpipe without a GPU), as a fraction of a 120 Hz frame budget (goals: under 5 % and
// under 25 %). Outside the timed region every building is refilled and sends again, along its next road, every two
// seconds, so that a stream always leaves every building.
#include "core/win_condition_manager.h"
#include "games/dot_wars/dot_wars_building.h"
#include "games/dot_wars/dot_wars_dot.h"
#include "games/dot_wars/dot_wars_move_button.h"

#include "support/frame_budget.h"
#include "support/match_host.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPlayers = 6;
// Frames between two sends of every control: ten dots each at the default five a second keep a road busy.
constexpr int kFramesBetweenSends = 120;
// Frames run before timing: the rules panel closes and the first streams fill the roads.
constexpr int kWarmUpFrames = 360;

class BusiestMoment {
public:
    explicit BusiestMoment(bool withDrawing) : match_(kPlayers, withDrawing) {
        match_.Host().LoadScene("DotWars");
        match_.Host().Step(2);
        if (game::WinConditionManager* judge = game::WinConditionManager::Instance.Get()) {
            judge->StartGame();
        }
        // Every building to a player, round the table, so that every control sends and no life is ever lost.
        int owner = 0;
        for (game::DotWars_Building* building : match_.World().FindAll<game::DotWars_Building>()) {
            building->PlayerTakeControl(owner);
            owner = (owner + 1) % kPlayers;
        }
        for (int frame = 0; frame < kWarmUpFrames; ++frame) {
            PrepareFrame();
            Step();
        }
    }

    void PrepareFrame() {
        if (frame_++ % kFramesBetweenSends != 0) {
            return;
        }
        // Every building sends one stream at a time, along each of its roads in turn.
        ++round_;
        for (game::DotWars_Building* building : match_.World().FindAll<game::DotWars_Building>()) {
            const auto controls = building->GetObject().GetComponentsInChildren<game::DotWars_MoveButton>();
            if (controls.empty()) {
                continue;
            }
            building->currentDotAmount = 30;
            controls[static_cast<size_t>(round_) % controls.size()]->SendDotsToTarget();
        }
    }
    void Step() { match_.Step(); }
    size_t DotsInFlight() { return match_.World().FindAll<game::DotWars_Dot>().size(); }

private:
    bench::MatchHost match_;
    long frame_ = 0;
    long round_ = 0;
};

void RunFrames(benchmark::State& state, bool withDrawing) {
    BusiestMoment match(withDrawing);
    bench::MeasureFrameBudget(state, match);
    state.counters["dots"] = static_cast<double>(match.DotsInFlight());
}

void BM_DotWarsSixPlayerBusiestFrameSimulation(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_DotWarsSixPlayerBusiestFrameSimulation)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_DotWarsSixPlayerBusiestFrameWithDrawing(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_DotWarsSixPlayerBusiestFrameWithDrawing)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace

BENCHMARK_MAIN();
