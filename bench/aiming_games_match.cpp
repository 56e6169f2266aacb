// Cost of one frame of Free throws and of Minigolf with six balls in flight, simulation alone and simulation plus
// drawing at 1920 x 1080 on SDL's GL renderer (Mesa's llvmpipe without a GPU), as a fraction of a 120 Hz frame budget
// (goals: under 5 % and under 25 %). Between the timed frames every ball that is ready again is shot at once with
// a random aim, so all six stay in the air (or rolling); the minigolf hole is closed so that no ball leaves the course
// and the match never ends. A free-throw match that ends on its clock is replaced by a fresh one, untimed.
#include "core/win_condition_manager.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/free_throws/free_throws_ball.h"
#include "games/minigolf/minigolf_ball.h"

#include "support/frame_budget.h"
#include "support/match_host.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr int kPlayers = 6;
// Frames run before timing: the play button is pressed and the balls are all in play.
constexpr int kWarmUpFrames = 240;

template <typename Ball> class Match {
public:
    Match(const char* scene, bool withDrawing) : scene_(scene), match_(kPlayers, withDrawing) { Restart(); }

    void PrepareFrame() {
        const game::WinConditionManager* judge = game::WinConditionManager::Instance.Get();
        if (judge == nullptr || judge->GameEnded()) {
            Restart();
        }
        ShootReadyBalls();
    }
    void Step() { match_.Step(); }

private:
    void Restart() {
        match_.Host().LoadScene(scene_);
        match_.Host().Step(2);
        for (engine::Object* hole : match_.World().FindAllWithTag("Goal")) {
            hole->SetActive(false);
        }
        if (game::WinConditionManager* judge = game::WinConditionManager::Instance.Get()) {
            judge->StartGame();
        }
        match_.Host().Step(kWarmUpFrames);
    }
    // Every ball that waits for its player is shot towards a random point up to two units away, upwards.
    void ShootReadyBalls() {
        for (Ball* ball : match_.World().FindAll<Ball>()) {
            engine::Object* marker = ball->aimObject.Get();
            if (!ball->canBeThrown || marker == nullptr) {
                continue;
            }
            const engine::Vec3 offset(engine::Random::Range(-1.4f, 1.4f), engine::Random::Range(0.5f, 1.4f), 0.0f);
            marker->GetTransform().SetPosition(ball->GetTransform().Position() + offset);
            ball->ShootBallInAimDirection();
        }
    }

    std::string scene_;
    bench::MatchHost match_;
};

template <typename Ball> void RunFrames(benchmark::State& state, const char* scene, bool withDrawing) {
    Match<Ball> match(scene, withDrawing);
    bench::MeasureFrameBudget(state, match);
}

void BM_FreeThrowsSixBallsFrameSimulation(benchmark::State& state) {
    RunFrames<game::FreeThrows_Ball>(state, "FreeThrows", false);
}
BENCHMARK(BM_FreeThrowsSixBallsFrameSimulation)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_FreeThrowsSixBallsFrameWithDrawing(benchmark::State& state) {
    RunFrames<game::FreeThrows_Ball>(state, "FreeThrows", true);
}
BENCHMARK(BM_FreeThrowsSixBallsFrameWithDrawing)->Unit(benchmark::kMicrosecond)->Iterations(1500);

void BM_MinigolfSixBallsFrameSimulation(benchmark::State& state) {
    RunFrames<game::Minigolf_Ball>(state, "Minigolf", false);
}
BENCHMARK(BM_MinigolfSixBallsFrameSimulation)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_MinigolfSixBallsFrameWithDrawing(benchmark::State& state) {
    RunFrames<game::Minigolf_Ball>(state, "Minigolf", true);
}
BENCHMARK(BM_MinigolfSixBallsFrameWithDrawing)->Unit(benchmark::kMicrosecond)->Iterations(1500);

} // namespace

BENCHMARK_MAIN();
