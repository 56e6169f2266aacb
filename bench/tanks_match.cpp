// Cost of one frame of a six-tank Tanks match under autoplay, simulation alone and simulation plus software drawing
// at 1920 x 1080, reported as a fraction of a 120 Hz frame budget (goals: under 5 % and under 25 %). A match that
// ends is replaced by a fresh one outside the timed region, so every timed frame is a frame of play.
#include "core/game_components.h"
#include "core/win_condition_manager.h"
#include "engine/core/log.h"
#include "engine/graphics/render_system.h"
#include "engine/host/headless_host.h"
#include "engine/host/presentation.h"
#include "engine/render/render_device.h"
#include "engine/scene/registry.h"
#include "input/autoplay.h"
#include "platform/services.h"

#include "support/frame_budget.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPlayers = 6;
// Frames run before timing: the rules panel closes and the tanks spread out.
constexpr int kWarmUpFrames = 240;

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
        Restart();
    }
    ~Match() {
        if (device_ != nullptr) {
            engine::AttachPresentation(host_->GetWorld(), nullptr);
        }
    }
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    bool Ended() const {
        const game::WinConditionManager* judge = game::WinConditionManager::Instance.Get();
        return judge == nullptr || judge->GameEnded();
    }
    void Restart() {
        host_->LoadScene("Tanks");
        host_->GetWorld().GetSystem<game::Autoplay>().Start(++seed_);
        host_->Step(2);
        if (game::WinConditionManager* judge = game::WinConditionManager::Instance.Get()) {
            judge->StartGame();
        }
        host_->Step(kWarmUpFrames);
    }
    // A match that has ended is replaced by a fresh one, so that every timed frame is a frame of play.
    void PrepareFrame() {
        if (Ended()) {
            Restart();
        }
    }
    void Step() { host_->Step(1); }

private:
    platform::ScopedFakeServices fakes_;
    engine::LogCapture quiet_;
    engine::Registry registry_;
    std::unique_ptr<engine::HeadlessHost> host_;
    std::unique_ptr<engine::RenderDevice> device_;
    uint32_t seed_ = 0;
};

void RunFrames(benchmark::State& state, bool withDrawing) {
    Match match(withDrawing);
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
