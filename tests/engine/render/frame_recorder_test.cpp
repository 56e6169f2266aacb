/*
 * Checks that drawing through the frame recorder, which repaints only what changed since the last
 * frame, gives the same pixels as painting everything. Scenes go through Renderer2D into the
 * recorder between BeginFrame and EndFrame, and the result is read back as RGBA bytes. The
 * recorder's statistics then show how much was really repainted. Further tests cover textures that
 * die early, broken vertices and a software window.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/render/frame_recorder.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer2d.h"
#include "engine/render/screen_capture.h"

namespace {

using engine::Color;
using engine::Vec2;

// A headless screen drawn through the recorder, as the render system draws it.
struct RecordedScreen {
    RecordedScreen() {
        device = engine::RenderDevice::CreateHeadless(kWidth, kHeight);
        // Switched on before Recorder() is asked for, since the renderer is connected to the
        // recorder just below.
        device->SetIncrementalDrawing(true);
        renderer = std::make_unique<engine::Renderer2D>(device->Renderer());
        renderer->SetRecorder(device->Recorder());
        // An uneven pattern, so that a shifted or turned sprite shows in the pixels. Alpha is 0
        // for every third pixel, where i is a multiple of 12, and 200 for the others; the red
        // value wraps around past 255.
        std::vector<uint8_t> rgba(8 * 8 * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = static_cast<uint8_t>(i * 3);
            rgba[i + 1] = static_cast<uint8_t>(255 - i);
            rgba[i + 2] = 90;
            rgba[i + 3] = i % 12 == 0 ? 0 : 200;
        }
        texture = engine::Texture::FromRgba(device->Renderer(), 8, 8, rgba);
    }

    // Draws one frame and returns its pixels. With whole set, the recorder is invalidated first
    // and so cannot reuse the previous picture. The flush comes before EndFrame so that shapes
    // still batched in the renderer belong to this frame.
    engine::PixelImage Draw(const std::function<void(engine::Renderer2D&, const engine::Texture&)>& scene, bool whole) {
        if (whole) {
            device->Recorder()->Invalidate();
        }
        device->BeginFrame(Color::FromBytes(20, 24, 32));
        scene(*renderer, *texture);
        renderer->Flush();
        device->EndFrame();
        return engine::ReadPixels(device->Renderer());
    }

    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    // Declared first and so destroyed last, after the renderer and the texture that were made from
    // its SDL renderer.
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::Renderer2D> renderer;
    std::unique_ptr<engine::Texture> texture;
};

// Frame t of a small busy scene: a sprite that moves and turns, a line that grows, translucent and additive shapes
// over each other, a clipped panel whose colour changes now and then, and a disc that comes and goes.
void BusyScene(int t, engine::Renderer2D& renderer, const engine::Texture& texture, engine::RenderDevice& device) {
    std::vector<Vec2> line;
    std::vector<Color> colours;
    // One more point each frame: 6 at t = 0 and 13 at t = 7.
    for (int i = 0; i <= 5 + t; ++i) {
        line.push_back({10.0f + 4.0f * static_cast<float>(i), 60.0f + 20.0f * std::sin(0.4f * static_cast<float>(i))});
        colours.push_back(Color::FromBytes(static_cast<uint8_t>(40 * i), 200, 120));
    }
    renderer.DrawLineStrip(line, colours, 3.0f);
    renderer.FillRect({20, 20, 50, 30}, Color::FromBytes(200, 40, 40).WithAlpha(0.5f));
    engine::SpriteDesc sprite;
    sprite.texture = &texture;
    sprite.position = {40.0f + 5.0f * static_cast<float>(t), 40.0f};
    sprite.size = {30, 22};
    sprite.rotationDegrees = 17.0f * static_cast<float>(t);
    sprite.tint = Color::FromBytes(255, 230, 200);
    renderer.DrawSprite(sprite);
    // Missing at t = 1, 4 and 7, so over eight frames the disc both vanishes and returns.
    if (t % 3 != 1) {
        renderer.FillDisc({120, 30}, 12, Color::FromBytes(60, 90, 250));
    }
    renderer.SetBlendMode(engine::BlendMode::Additive);
    renderer.FillDisc({60.0f + 3.0f * static_cast<float>(t), 50}, 15, Color::FromBytes(80, 40, 10).WithAlpha(0.8f));
    renderer.SetBlendMode(engine::BlendMode::Alpha);
    // The clip is set on the device, not in the renderer's batch, so shapes drawn so far are
    // flushed before it changes. The flush after the panel keeps the panel inside the clip in the
    // same way.
    renderer.Flush();
    // Cuts the left, right and top off the panel, which spans x from 90 to 160 and y from 60 to
    // 110.
    const engine::PixelRect panel{100, 70, 50, 40};
    device.SetClip(&panel);
    renderer.FillRoundedRect({90, 60, 70, 50}, 8,
                             t < 3 ? Color::White().WithAlpha(0.6f) : Color::FromBytes(250, 200, 0));
    renderer.Flush();
    device.SetClip(nullptr);
}

// Two screens draw the same eight frames, one repainting only changes and one repainting
// everything. Any area wrongly left alone shows up as a byte difference in that frame.
TEST(FrameRecorderTest, RedrawingOnlyTheChangesGivesTheSamePicturesAsDrawingWhole) {
    RecordedScreen incremental;
    RecordedScreen whole;
    for (int t = 0; t < 8; ++t) {
        auto scene = [t](engine::RenderDevice& device) {
            // Draw passes only the renderer and texture, so the device needed for clipping is
            // bound here, separately for each screen.
            return [t, &device](engine::Renderer2D& renderer, const engine::Texture& texture) {
                BusyScene(t, renderer, texture, device);
            };
        };
        const engine::PixelImage a = incremental.Draw(scene(*incremental.device), false);
        const engine::PixelImage b = whole.Draw(scene(*whole.device), true);
        ASSERT_EQ(a.rgba, b.rgba) << "frame " << t;
        // The first frame has no earlier one to compare with and is painted whole.
        if (t > 0) {
            const engine::PresentStats& stats = incremental.device->Recorder()->LastStats();
            EXPECT_FALSE(stats.fullRedraw) << "frame " << t;
            EXPECT_LT(stats.dirtyPixels, RecordedScreen::kWidth * RecordedScreen::kHeight) << "frame " << t;
        }
    }
}

TEST(FrameRecorderTest, AnUnchangedFrameRedrawsNothing) {
    RecordedScreen screen;
    auto still = [&](engine::Renderer2D& renderer, const engine::Texture& texture) {
        BusyScene(2, renderer, texture, *screen.device);
    };
    screen.Draw(still, false);
    // The full first redraw is checked so that the zeros below mean reuse, not a recorder that
    // never painted.
    EXPECT_TRUE(screen.device->Recorder()->LastStats().fullRedraw);
    screen.Draw(still, false);
    EXPECT_EQ(screen.device->Recorder()->LastStats().dirtyPixels, 0);
    EXPECT_EQ(screen.device->Recorder()->LastStats().changedItems, 0);
}

TEST(FrameRecorderTest, ATextureDestroyedAfterItWasDrawnStillDrawsThatFrame) {
    RecordedScreen screen;
    screen.device->BeginFrame(Color::Black());
    {
        // The texture dies at the end of this block, after the flush but before EndFrame, so the
        // recorded frame must still be able to draw it.
        const std::vector<uint8_t> red{255, 0, 0, 255};
        auto shortLived = engine::Texture::FromRgba(screen.device->Renderer(), 1, 1, red);
        screen.renderer->DrawImage(*shortLived, {10, 10, 20, 20});
        screen.renderer->Flush();
    }
    screen.device->EndFrame();
    const engine::PixelImage image = engine::ReadPixels(screen.device->Renderer());
    // Byte offset of pixel (20, 20), the middle of the red square, at four bytes per pixel.
    const size_t at = (static_cast<size_t>(20) * static_cast<size_t>(image.width) + 20) * 4;
    EXPECT_EQ(image.rgba[at], 255);
    EXPECT_EQ(image.rgba[at + 1], 0);
}

TEST(FrameRecorderTest, AMeshWithBadVerticesStillDrawsItsGoodTriangles) {
    RecordedScreen screen;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first three points form a good triangle; the other three hold a NaN and huge coordinates
    // and must not spoil it.
    const std::array<Vec2, 6> positions{{{10, 10}, {40, 10}, {10, 40}, {nan, 5}, {1e30f, -1e30f}, {-1e30f, 3}}};
    const std::array<Color, 1> red{Color::FromBytes(255, 0, 0)};
    const engine::PixelImage image = screen.Draw(
        [&](engine::Renderer2D& renderer, const engine::Texture&) { renderer.DrawMesh(positions, red); }, false);
    // Pixel (15, 15) lies well inside the good triangle, whose long side runs along x + y = 50.
    const size_t at = (static_cast<size_t>(15) * static_cast<size_t>(image.width) + 15) * 4;
    EXPECT_EQ(image.rgba[at], 255);
    EXPECT_EQ(image.rgba[at + 1], 0);
}

TEST(FrameRecorderTest, AWindowDrawnInSoftwareShowsTheRecordedFrame) {
    engine::WindowOptions options;
    options.width = 64;
    options.height = 48;
    options.vsync = false;
    options.software = true;
    auto device = engine::RenderDevice::CreateWindowed(options);
    ASSERT_NE(device, nullptr);
    device->SetIncrementalDrawing(true);
    // Without this the test could pass by plain drawing, with no recorder involved.
    ASSERT_TRUE(device->IncrementalDrawing());
    engine::Renderer2D renderer(device->Renderer());
    renderer.SetRecorder(device->Recorder());
    for (int frame = 0; frame < 2; ++frame) {
        device->BeginFrame(Color::Black());
        // The square covers x from 8 to 24 in the first frame and from 16 to 32 in the second.
        renderer.FillRect({8.0f + 8.0f * static_cast<float>(frame), 8, 16, 16}, Color::FromBytes(0, 200, 0));
        renderer.Flush();
        // Completes the picture without ending the frame, so the pixels can be read before
        // EndFrame.
        device->FinishDrawing();
        const engine::PixelImage image = engine::ReadPixels(device->Renderer());
        auto green = [&](int x, int y) {
            return image.rgba[(static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4 + 1];
        };
        // x = 20 is covered in both frames, while x = 10 is uncovered in the second and must be
        // cleared back to black.
        EXPECT_EQ(green(20, 12), 200) << "frame " << frame;
        EXPECT_EQ(green(10, 12), frame == 0 ? 200 : 0) << "frame " << frame;
        device->EndFrame();
    }
}

} // namespace
