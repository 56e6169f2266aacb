#pragma once

#include "engine/graphics/render_system.h"
#include "engine/host/presentation.h"
#include "engine/render/render_device.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace test {

/// Draws a world on a small headless device the way windows draw it, only where each frame changed, and compares
/// frames so drawn with a whole redraw of the same moment, pixel for pixel.
class PartialRedrawCheck {
public:
    /// throughFrameCache: frames drawn in part go through the device's frame cache, as in windows that cannot show
    /// part of their back buffer, instead of over the last frame in the output itself.
    PartialRedrawCheck(engine::World& world, int width, int height, bool throughFrameCache = false) : world_(world) {
        device_ = engine::RenderDevice::CreateHeadless(width, height);
        if (device_ == nullptr) {
            return;
        }
        if (throughFrameCache) {
            device_->UseFrameCacheAlways();
        }
        engine::AttachPresentation(world_, device_.get());
        render_ = &world_.GetSystem<engine::RenderSystem>();
        render_->SetPartialRedraw(true);
    }
    ~PartialRedrawCheck() {
        if (device_ != nullptr) {
            engine::AttachPresentation(world_, nullptr);
        }
    }
    PartialRedrawCheck(const PartialRedrawCheck&) = delete;
    PartialRedrawCheck& operator=(const PartialRedrawCheck&) = delete;

    bool Ready() const { return device_ != nullptr; }

    /// Runs frames steps; after every other drawn one (the first aside: it draws pictures as they load, so a second
    /// draw of it shows more) adds a failure naming the frame when a whole redraw differs. Returns how many of the
    /// compared frames were drawn in part.
    int CompareFrames(int frames, const std::function<void()>& step) {
        int drawnInPart = 0;
        for (int frame = 0; frame < frames; ++frame) {
            step();
            if (render_->LastFrameSkipped() || frame == 0 || frame % 2 != 0) {
                continue;
            }
            const bool inPart = device_->FrameCacheCurrent();
            const engine::PixelImage partial = engine::ReadPixels(device_->Renderer());
            const engine::PixelImage full = FullRedraw(inPart);
            EXPECT_EQ(partial.rgba.size(), full.rgba.size());
            size_t differing = 0;
            for (size_t i = 0; i < full.rgba.size() && i < partial.rgba.size(); ++i) {
                differing += partial.rgba[i] != full.rgba[i] ? 1 : 0;
            }
            EXPECT_EQ(differing, 0u) << "frame " << frame << (inPart ? ", drawn in part" : ", drawn whole");
            if (differing != 0) {
                return drawnInPart;
            }
            drawnInPart += inPart ? 1 : 0;
        }
        return drawnInPart;
    }

private:
    // The whole frame drawn again the way the last one was: over the last one (which it leaves as the next partial
    // frame expects it), or straight to the screen.
    engine::PixelImage FullRedraw(bool overTheLast) {
        const glm::ivec2 size = device_->OutputSize();
        if (overTheLast) {
            device_->DropFrameCache();
            EXPECT_TRUE(device_->DrawNextFrameInCache({0, 0, size.x, size.y}));
        }
        render_->RenderFrame();
        device_->EndFrame();
        return engine::ReadPixels(device_->Renderer());
    }

    engine::World& world_;
    std::unique_ptr<engine::RenderDevice> device_;
    engine::RenderSystem* render_ = nullptr;
};

} // namespace test
