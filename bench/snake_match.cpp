// Cost of one frame of a six-snake match after two minutes of play, simulation alone and simulation plus software
// drawing at 1920 x 1080, as a fraction of a 120 Hz frame budget (goals: under 5 % and under 25 %). The heads'
// triggers are switched off so that all six snakes live on and their trails keep growing for the whole run.
#include "core/game_components.h"
#include "core/win_condition_manager.h"
#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/host/presentation.h"
#include "engine/physics/collider2d.h"
#include "engine/render/render_device.h"
#include "engine/scene/registry.h"
#include "games/snake_curves/snake_curves_snake_movement.h"
#include "input/autoplay.h"
#include "platform/services.h"

#include "support/frame_budget.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPlayers = 6;
constexpr int kTwoMinutesOfFrames = 60 * 120;

class Match {
public:
    explicit Match(bool withDrawing) {
        fakes_.settings.SetInt("PlayerCount", kPlayers);
        game::RegisterAllComponents(registry_);
        host_ = std::make_unique<engine::HeadlessHost>(registry_);
        if (withDrawing) {
            device_ = engine::RenderDevice::CreateHeadless(1920, 1080);
            engine::AttachPresentation(host_->GetWorld(), device_.get());
        }
        host_->LoadScene("SnakeCurves");
        host_->GetWorld().GetSystem<game::Autoplay>().Start(7);
        host_->Step(2);
        for (auto* snake : host_->GetWorld().FindAll<game::SnakeCurves_SnakeMovement>()) {
            if (auto* trigger = snake->GetComponent<engine::CircleCollider2D>()) {
                trigger->SetEnabled(false);
            }
        }
        if (game::WinConditionManager* judge = game::WinConditionManager::Instance.Get()) {
            judge->StartGame();
        }
        host_->Step(kTwoMinutesOfFrames);
    }
    ~Match() {
        if (device_ != nullptr) {
            engine::AttachPresentation(host_->GetWorld(), nullptr);
        }
    }
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    void PrepareFrame() {}
    void Step() { host_->Step(1); }

private:
    platform::ScopedFakeServices fakes_;
    engine::LogCapture quiet_;
    engine::Registry registry_;
    std::unique_ptr<engine::HeadlessHost> host_;
    std::unique_ptr<engine::RenderDevice> device_;
};

void RunFrames(benchmark::State& state, bool withDrawing) {
    Match match(withDrawing);
    bench::MeasureFrameBudget(state, match);
}

void BM_SnakeSixPlayerFrameSimulation(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_SnakeSixPlayerFrameSimulation)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_SnakeSixPlayerFrameWithDrawing(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_SnakeSixPlayerFrameWithDrawing)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
