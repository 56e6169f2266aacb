// Cost of one frame of a six-cannon Shoot-out in which every cannon fires as fast as it may (a shot is asked for in
// every frame; one ball per cannon flies at a time), simulation alone and simulation plus drawing at 1920 x 1080 on
// SDL's GL renderer (Mesa's llvmpipe without a GPU), reported as a fraction of a 120 Hz frame budget (goals: under
// 5 % and under 25 %). A match that ends is replaced by a fresh one outside the timed region, so every timed frame is
// a frame of play.
#include "core/win_condition_manager.h"
#include "engine/scene/world.h"
#include "games/cannon_duels/shoot_out_cannon_shooting.h"
#include "input/autoplay.h"

#include "support/frame_budget.h"
#include "support/match_host.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kPlayers = 6;
// Frames run before timing: the rules panel closes and the first balls are in the air.
constexpr int kWarmUpFrames = 120;

class Match {
public:
    explicit Match(bool withDrawing) : match_(kPlayers, withDrawing) { Restart(); }

    bool Ended() const {
        const game::WinConditionManager* judge = game::WinConditionManager::Instance.Get();
        return judge == nullptr || judge->GameEnded();
    }
    void Restart() {
        match_.Host().LoadScene("ShootOut");
        match_.World().GetSystem<game::Autoplay>().Start(++seed_);
        match_.Host().Step(2);
        if (game::WinConditionManager* judge = game::WinConditionManager::Instance.Get()) {
            judge->StartGame();
        }
        match_.Host().Step(kWarmUpFrames);
    }
    // Every cannon asks for a shot each frame; a match that has ended is replaced by a fresh one.
    void PrepareFrame() {
        if (Ended()) {
            Restart();
        }
        for (game::ShootOut_CannonShooting* gun : match_.World().FindAll<game::ShootOut_CannonShooting>()) {
            gun->TryToShoot();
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

void BM_ShootOutSixCannonsFrameSimulation(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_ShootOutSixCannonsFrameSimulation)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_ShootOutSixCannonsFrameWithDrawing(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_ShootOutSixCannonsFrameWithDrawing)->Unit(benchmark::kMicrosecond)->Iterations(1500);

} // namespace

BENCHMARK_MAIN();
