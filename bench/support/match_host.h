#pragma once

#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/host/presentation.h"
#include "engine/render/render_device.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/registry.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <memory>

namespace bench {

/// A headless game host for whole-match benchmarks: every game component registered, fake services with the player
/// count set, a quiet log, and (with drawing) a 1920 x 1080 headless screen on SDL's GL renderer (Mesa's llvmpipe
/// without a GPU). Step waits until the driver has drawn the frame, so that its cost lands in the frame timed.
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
    /// The headless screen, null without drawing.
    engine::RenderDevice* Device() const { return device_.get(); }

    /// Runs frames, each drawn to the end.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host_->Step(1);
            WaitForDrawing();
        }
    }
    /// Runs frames without drawing them (a long warm-up), then draws again from the next Step.
    void StepUndrawn(int frames) {
        if (device_ != nullptr) {
            engine::AttachPresentation(host_->GetWorld(), nullptr);
        }
        host_->Step(frames);
        if (device_ != nullptr) {
            engine::AttachPresentation(host_->GetWorld(), device_.get());
        }
    }
    /// Blocks until the GL driver has drawn everything issued: reading a pixel back waits for the whole frame.
    void WaitForDrawing() {
        if (device_ != nullptr) {
            const engine::PixelRect corner{0, 0, 1, 1};
            engine::ReadPixels(device_->Renderer(), &corner);
        }
    }

private:
    platform::ScopedFakeServices fakes_;
    engine::LogCapture quiet_;
    engine::Registry registry_;
    std::unique_ptr<engine::HeadlessHost> host_;
    std::unique_ptr<engine::RenderDevice> device_;
};

} // namespace bench
