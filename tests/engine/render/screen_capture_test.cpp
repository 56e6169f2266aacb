/*
 * Checks reading pixels back from a render target and from the screen, saving and loading PNG
 * files, and comparing images. The images are small and made in memory, so the expected bytes and
 * counts can be worked out by hand. Failures are expected to return false and log one error each,
 * which a log capture counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/render/screen_capture.h"

namespace {

engine::PixelImage Filled(int w, int h, uint8_t value) {
    engine::PixelImage image;
    image.width = w;
    image.height = h;
    // Alpha gets the same value as the colours, so Filled(3, 2, 0) is fully transparent.
    image.rgba.assign(static_cast<size_t>(w * h * 4), value);
    return image;
}

TEST(ScreenCapture, RenderTargetIsDrawnIntoAndReadBack) {
    auto device = engine::RenderDevice::CreateHeadless(32, 32);
    ASSERT_NE(device, nullptr);
    device->BeginFrame(engine::Color::Black());
    auto target = device->CreateRenderTarget(8, 4);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(device->SetRenderTarget(target.get()));
    // While a target is set, the output size is the target's, not the screen's.
    EXPECT_EQ(device->OutputSize(), glm::ivec2(8, 4));
    device->Clear(engine::Color::FromBytes(200, 100, 50));
    const engine::PixelImage inside = engine::ReadPixels(device->Renderer());
    ASSERT_EQ(inside.width, 8);
    ASSERT_EQ(inside.height, 4);
    EXPECT_EQ(inside.rgba[0], 200);
    EXPECT_EQ(inside.rgba[1], 100);
    EXPECT_EQ(inside.rgba[2], 50);
    ASSERT_TRUE(device->SetRenderTarget(nullptr));
    const engine::PixelImage screen = engine::ReadPixels(device->Renderer());
    EXPECT_EQ(screen.width, 32);
    // The screen is still black from BeginFrame: the clear went into the target only.
    EXPECT_EQ(screen.rgba[0], 0);
}

TEST(ScreenCapture, PngRoundTripKeepsPixelsAndBadPathsFailCleanly) {
    engine::LogCapture log;
    engine::PixelImage image = Filled(3, 2, 0);
    for (size_t i = 0; i < image.rgba.size(); ++i) {
        // The 24 bytes run from 0 to 230 without wrapping, so a swapped channel or lost alpha
        // would show.
        image.rgba[i] = static_cast<uint8_t>(i * 10);
    }
    const std::string path = testing::TempDir() + "capture_round_trip.png";
    ASSERT_TRUE(engine::SavePng(image, path)) << log.Errors();
    engine::PixelImage loaded;
    ASSERT_TRUE(engine::LoadImageFile(path, loaded));
    EXPECT_EQ(loaded.width, 3);
    EXPECT_EQ(loaded.rgba, image.rgba);

    EXPECT_FALSE(engine::SavePng(image, "/nonexistent/dir/x.png"));
    EXPECT_FALSE(engine::SavePng(engine::PixelImage{}, path));
    EXPECT_FALSE(engine::LoadImageFile("/nonexistent/x.png", loaded));
    // A failed load also empties the image, which still held the pixels loaded above.
    EXPECT_TRUE(loaded.Empty());
    EXPECT_EQ(log.ErrorCount(), 3u);
}

TEST(ScreenCapture, CompareCountsPixelsBeyondTheTolerance) {
    const engine::PixelImage base = Filled(10, 10, 100);
    engine::PixelImage other = base;
    other.rgba[0] = 104;         // within tolerance
    other.rgba[4 * 5 + 2] = 120; // one pixel clearly off
    other.rgba[4 * 9 + 3] = 0;   // alpha counts too
    struct Case {
        int tolerance;
        double fraction;
        size_t differing;
        bool passed;
    };
    for (const Case& c :
         {Case{4, 0.0, 2, false}, Case{4, 0.02, 2, true}, Case{3, 0.02, 3, false}, Case{255, 0.0, 0, true}}) {
        const engine::ImageDiff diff = engine::CompareImages(base, other, c.tolerance, c.fraction);
        EXPECT_TRUE(diff.sameSize);
        EXPECT_EQ(diff.differingPixels, c.differing) << c.tolerance;
        EXPECT_EQ(diff.passed, c.passed) << c.tolerance << " " << c.fraction;
        EXPECT_EQ(diff.maxChannelDelta, 100);
    }
    const engine::ImageDiff sizes = engine::CompareImages(base, Filled(10, 9, 100), 255, 1.0);
    // Different sizes fail even when every difference is allowed.
    EXPECT_FALSE(sizes.sameSize);
    EXPECT_FALSE(sizes.passed);
}

} // namespace
