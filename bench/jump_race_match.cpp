// Cost of one frame of a six-player JumpRace match two minutes in, when the rows come at their shortest wait and the
// tower is full of narrow ledges, simulation alone and simulation plus drawing at 1920 x 1080 on SDL's GL renderer
// (Mesa's llvmpipe without a GPU), reported as a fraction of a 120 Hz frame budget (goals: under 5 % and under 25 %).
// Autoplay presses the seats' jump buttons; every climber gets hearts enough that falls never end the match, so that
// every timed frame is a frame of that late tower, with climbers riding, jumping, falling and coming back.
#include "core/player_health.h"
#include "core/win_condition_manager.h"
#include "games/waves/jump_race_spawner.h"
#include "input/autoplay.h"

#include "support/frame_budget.h"
#include "support/match_host.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kPlayers = 6;
// Two minutes of play at 60 frames a second before timing: the wait between rows reached its floor after 50 s.
constexpr int kWarmUpFrames = 120 * 60;
constexpr int kEndlessHearts = 1000000;
constexpr int kRowsToTheShortestWait = 16;

class Match {
public:
    explicit Match(bool withDrawing) : match_(kPlayers, withDrawing) {
        match_.Host().LoadScene("JumpRace");
        match_.World().GetSystem<game::Autoplay>().Start(1);
        match_.Host().Step(2);
        for (game::PlayerHealth* health : match_.World().FindAll<game::PlayerHealth>()) {
            health->health = kEndlessHearts;
        }
        if (game::WinConditionManager* judge = game::WinConditionManager::Instance.Get()) {
            judge->StartGame();
        }
        match_.StepUndrawn(kWarmUpFrames);
    }
    void PrepareFrame() {}
    void Step() { match_.Step(); }
    /// Rows spawned so far: past the sixteenth the wait between rows is at its floor.
    int RowsSpawned() {
        const std::vector<game::JumpRace_Spawner*> spawners = match_.World().FindAll<game::JumpRace_Spawner>();
        return spawners.empty() ? 0 : spawners.front()->SpawnedObjectsCount();
    }

private:
    bench::MatchHost match_;
};

void RunFrames(benchmark::State& state, bool withDrawing) {
    Match match(withDrawing);
    if (match.RowsSpawned() <= kRowsToTheShortestWait) {
        state.SkipWithError("the tower has not reached the shortest wait");
        return;
    }
    bench::MeasureFrameBudget(state, match);
}

void BM_JumpRaceSixPlayerLateTowerSimulation(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_JumpRaceSixPlayerLateTowerSimulation)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_JumpRaceSixPlayerLateTowerWithDrawing(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_JumpRaceSixPlayerLateTowerWithDrawing)->Unit(benchmark::kMicrosecond)->Iterations(1500);

} // namespace

BENCHMARK_MAIN();
