// Cost of one frame of a six-snake match after 30 s, 2 min and 8 min of play, simulation alone and simulation plus
// drawing at 1920 x 1080 on SDL's GL renderer (Mesa's llvmpipe without a GPU), as a fraction of a 120 Hz frame budget.
// The frame must stay flat as the trail grows: at 8 min at most 1.5 times the frame at 30 s. The heads' triggers are
// switched off so that all six snakes live on and their trails keep growing for the whole run, and a head that
// reaches the arena's edge bounces back, so the whole trail stays on screen. The play before the timed frames runs
// undrawn (drawing does not change the match), then a few drawn frames settle the caches.
#include "core/win_condition_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/transform.h"
#include "games/snake_curves/snake_curves_snake_movement.h"
#include "input/autoplay.h"

#include "support/frame_budget.h"
#include "support/match_host.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kPlayers = 6;
constexpr int kFramesPerSecond = 60;
constexpr int kSettlingFrames = 10;
// Inside the deadly border of the 16:9 arena (orthographic size 18), with room for the head.
constexpr float kArenaHalfWidth = 30.0f;
constexpr float kArenaHalfHeight = 16.0f;

class Match {
public:
    Match(bool withDrawing, int trailSeconds) : match_(kPlayers, withDrawing) {
        match_.Host().LoadScene("SnakeCurves");
        game::AutoplayOptions seatsOnly;
        seatsOnly.pressOtherButtons = false; // only the snakes' buttons
        match_.World().GetSystem<game::Autoplay>().Start(7, seatsOnly);
        match_.Step(2);
        for (auto* snake : match_.World().FindAll<game::SnakeCurves_SnakeMovement>()) {
            if (auto* trigger = snake->GetComponent<engine::CircleCollider2D>()) {
                trigger->SetEnabled(false);
            }
        }
        if (game::WinConditionManager* judge = game::WinConditionManager::Instance.Get()) {
            judge->StartGame();
        }
        for (int frame = 0; frame < trailSeconds * kFramesPerSecond; ++frame) {
            PrepareFrame();
            match_.StepUndrawn(1);
        }
        for (int frame = 0; frame < kSettlingFrames; ++frame) {
            PrepareFrame();
            Step();
        }
    }
    ~Match() {
        const char* path = std::getenv("PARTY_BENCH_SCREENSHOT");
        if (path != nullptr && match_.Device() != nullptr) {
            engine::SavePng(engine::ReadPixels(match_.Device()->Renderer()), path);
        }
    }
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // Mirrors the heading of a head that is leaving the arena, like a ball off a cushion.
    void PrepareFrame() {
        for (auto* snake : match_.World().FindAll<game::SnakeCurves_SnakeMovement>()) {
            engine::Transform& head = snake->GetTransform();
            const engine::Vec3 position = head.Position();
            const engine::Vec3 forward = head.Right();
            float heading = head.EulerAngles().z;
            if (std::abs(position.x) > kArenaHalfWidth && position.x * forward.x > 0) {
                heading = 180.0f - heading;
            }
            if (std::abs(position.y) > kArenaHalfHeight && position.y * forward.y > 0) {
                heading = -heading;
            }
            head.SetEulerAngles({0.0f, 0.0f, heading});
        }
    }
    void Step() { match_.Step(); }

private:
    bench::MatchHost match_;
};

// The argument is the seconds of trail before the timed frames.
void RunFrames(benchmark::State& state, bool withDrawing) {
    Match match(withDrawing, static_cast<int>(state.range(0)));
    bench::MeasureFrameBudget(state, match);
    state.counters["trail_s"] = static_cast<double>(state.range(0));
}

void BM_SnakeSixPlayerFrameSimulation(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_SnakeSixPlayerFrameSimulation)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600)
    ->Arg(30)
    ->Arg(120)
    ->Arg(480);

void BM_SnakeSixPlayerFrameWithDrawing(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_SnakeSixPlayerFrameWithDrawing)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Arg(30)
    ->Arg(120)
    ->Arg(480);

} // namespace

BENCHMARK_MAIN();
