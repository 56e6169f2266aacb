#pragma once

#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/host/presentation.h"
#include "engine/render/frame_recorder.h"
#include "engine/render/render_device.h"
#include "engine/scene/registry.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <memory>

namespace bench {

/// A headless game host for whole-match benchmarks: every game component registered, fake services with the player
/// count set, a quiet log, and (with drawing) a 1920 x 1080 software screen. Step also keeps count of how much of
/// the screen was drawn again.
class MatchHost {
public:
    MatchHost(int players, bool withDrawing) {
        fakes_.settings.SetInt("PlayerCount", players);
        game::RegisterAllComponents(registry_);
        host_ = std::make_unique<engine::HeadlessHost>(registry_);
        if (withDrawing) {
            device_ = engine::RenderDevice::CreateHeadless(1920, 1080);
            engine::AttachPresentation(host_->GetWorld(), device_.get());
        }
    }
    ~MatchHost() {
        if (device_ != nullptr) {
            engine::AttachPresentation(host_->GetWorld(), nullptr);
        }
    }
    MatchHost(const MatchHost&) = delete;
    MatchHost& operator=(const MatchHost&) = delete;

    engine::HeadlessHost& Host() { return *host_; }
    engine::World& World() { return host_->GetWorld(); }
    /// The software screen, null without drawing.
    engine::RenderDevice* Device() const { return device_.get(); }

    /// Runs frames, counting the pixels drawn again.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host_->Step(1);
            if (device_ != nullptr && device_->Recorder() != nullptr) {
                redrawnPixels_ += static_cast<double>(device_->Recorder()->LastStats().dirtyPixels);
                ++framesDrawn_;
            }
        }
    }
    /// Starts the count of redrawn pixels afresh (after a warm-up, say).
    void ResetRedrawnCount() {
        redrawnPixels_ = 0;
        framesDrawn_ = 0;
    }
    /// Mean share of the screen drawn again per frame since the last reset.
    double RedrawnShare() const {
        return framesDrawn_ > 0 ? redrawnPixels_ / static_cast<double>(framesDrawn_) / (1920.0 * 1080.0) : 0.0;
    }

private:
    platform::ScopedFakeServices fakes_;
    engine::LogCapture quiet_;
    engine::Registry registry_;
    std::unique_ptr<engine::HeadlessHost> host_;
    std::unique_ptr<engine::RenderDevice> device_;
    double redrawnPixels_ = 0;
    long framesDrawn_ = 0;
};

} // namespace bench
