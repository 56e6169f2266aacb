// Cost of one frame of a six-player Armageddon match two minutes in, when the meteors come at their shortest wait and
// fill the sky, simulation alone and simulation plus drawing at 1920 x 1080 on SDL's GL renderer (Mesa's llvmpipe
// without a GPU), reported as a fraction of a 120 Hz frame budget (goals: under 5 % and under 25 %). Autoplay presses
// the seats' buttons and taps meteors; the runners are made untouchable so that the match never ends and every timed
// frame is a frame of that late rain.
#include "core/win_condition_manager.h"
#include "games/waves/armageddon_player_movement.h"
#include "input/autoplay.h"

#include "support/frame_budget.h"
#include "support/match_host.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPlayers = 6;
// Two minutes of play at 60 frames a second before timing: the wait between meteors reached its floor long before.
constexpr int kWarmUpFrames = 120 * 60;

class Match {
public:
    explicit Match(bool withDrawing) : match_(kPlayers, withDrawing) {
        match_.Host().LoadScene("Armageddon");
        match_.World().GetSystem<game::Autoplay>().Start(1);
        match_.Host().Step(2);
        // A meteor only knocks out objects tagged as players.
        for (game::Armageddon_PlayerMovement* runner : match_.World().FindAll<game::Armageddon_PlayerMovement>()) {
            runner->GetObject().tag = "Untagged";
        }
        if (game::WinConditionManager* judge = game::WinConditionManager::Instance.Get()) {
            judge->StartGame();
        }
        match_.Host().Step(kWarmUpFrames);
    }
    void PrepareFrame() {}
    void Step() { match_.Step(); }

private:
    bench::MatchHost match_;
};

void RunFrames(benchmark::State& state, bool withDrawing) {
    Match match(withDrawing);
    bench::MeasureFrameBudget(state, match);
}

void BM_ArmageddonSixPlayerLateRainSimulation(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_ArmageddonSixPlayerLateRainSimulation)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_ArmageddonSixPlayerLateRainWithDrawing(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_ArmageddonSixPlayerLateRainWithDrawing)->Unit(benchmark::kMicrosecond)->Iterations(1500);

} // namespace

BENCHMARK_MAIN();
