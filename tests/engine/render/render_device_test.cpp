/*
 * Checks that a headless render device draws a known picture, picks the expected renderer and
 * reports a bad size. DrawSquare paints a green square on red through the batching renderer and
 * reads the screen back, and ExpectSquare checks pixels on both sides of the square's edges. The
 * GL test and the software test share that pair, the second with an environment variable set while
 * it runs. SignFrame takes the signature of a frame, which lets the last test compare rehearsed
 * frames with a drawn one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer2d.h"
#include "engine/render/screen_capture.h"

namespace {

// Sets an environment variable for one test and restores what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // The text is copied because the setenv below may invalidate the pointer that getenv
            // returned.
            old_ = old;
            hadOld_ = true;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // hadOld_ tells a variable that was unset from one set to an empty text, as old_ is empty
        // in both cases.
        if (hadOld_) {
            setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};

// A red screen with a green square drawn through the batch, shown and read back.
engine::PixelImage DrawSquare(engine::RenderDevice& device) {
    engine::Renderer2D renderer(device.Renderer());
    device.BeginFrame(engine::Color::FromBytes(255, 0, 0));
    renderer.FillRect({8, 8, 16, 16}, engine::Color::FromBytes(0, 255, 0));
    // FillRect only queues the square, so the flush has to come before the frame is shown.
    renderer.Flush();
    device.EndFrame();
    return engine::ReadPixels(device.Renderer());
}

void ExpectSquare(const engine::PixelImage& frame) {
    ASSERT_EQ(frame.width, 32);
    ASSERT_EQ(frame.height, 24);
    // Four bytes per pixel, row after row: pixel(9, 9) starts at byte (9 * 32 + 9) * 4 = 1188.
    auto pixel = [&](int x, int y) { return frame.rgba.data() + (y * frame.width + x) * 4; };
    // Row 0 is the top of the screen: the square's corner at (8, 8) counts from the top-left.
    EXPECT_EQ(pixel(2, 2)[0], 255);
    EXPECT_EQ(pixel(2, 2)[1], 0);
    EXPECT_EQ(pixel(9, 9)[0], 0);
    EXPECT_EQ(pixel(9, 9)[1], 255);
    // The square starts at 8 and is 16 wide, so column 23 is its last and column 24 is red again.
    EXPECT_EQ(pixel(23, 23)[1], 255);
    EXPECT_EQ(pixel(24, 23)[1], 0);
}

TEST(RenderDevice, HeadlessDeviceDrawsOnGlAndSaysWhichRenderer) {
    if (engine::RenderDevice::SoftwareRendererRequested()) {
        GTEST_SKIP() << "PARTY_SOFTWARE_RENDERER asks for the software renderer";
    }
    engine::LogCapture log;
    auto device = engine::RenderDevice::CreateHeadless(32, 24);
    ASSERT_NE(device, nullptr);
    const std::string name = device->RendererName();
    EXPECT_TRUE(name == "opengles2" || name == "opengl") << "got " << name;
    EXPECT_FALSE(device->IsSoftware());
    EXPECT_TRUE(device->IsHeadless());
    EXPECT_EQ(device->Window(), nullptr);
    EXPECT_EQ(device->OutputSize(), glm::ivec2(32, 24));
    EXPECT_EQ(device->WindowSize(), glm::ivec2(32, 24));
    // The streamed text is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    ExpectSquare(DrawSquare(*device));
    // The frame stays readable after it was shown, for screenshots.
    ExpectSquare(engine::ReadPixels(device->Renderer()));
}

TEST(RenderDevice, SoftwareRendererIsTheFallbackWithOneLogLine) {
    // Set before the device is created and restored after it is destroyed, since locals are
    // destroyed in reverse order.
    const ScopedEnv forced("PARTY_SOFTWARE_RENDERER", "1");
    ASSERT_TRUE(engine::RenderDevice::SoftwareRendererRequested());
    engine::LogCapture log;
    auto device = engine::RenderDevice::CreateHeadless(32, 24);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->RendererName(), "software");
    EXPECT_TRUE(device->IsSoftware());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("software renderer"), std::string::npos) << log.Lines()[0].text;
    ExpectSquare(DrawSquare(*device));
}

TEST(RenderDevice, BadHeadlessSizeIsAnError) {
    engine::LogCapture log;
    EXPECT_EQ(engine::RenderDevice::CreateHeadless(0, 10), nullptr);
    EXPECT_EQ(log.ErrorCount(), 1u);
}

} // namespace

namespace {

// Signs one frame: a clear, a clip and a rectangle at x; in a rehearsal nothing is drawn.
engine::FrameSignature SignFrame(engine::RenderDevice& device, float x, bool rehearsal, int clipWidth = 32) {
    engine::FrameSignature signature;
    engine::Renderer2D renderer(device.Renderer());
    device.SetFrameSignature(&signature, rehearsal);
    renderer.SetFrameSignature(&signature, rehearsal);
    device.BeginFrame(engine::Color::FromBytes(0, 0, 255));
    const engine::PixelRect clip{0, 0, clipWidth, 24};
    device.SetClip(&clip);
    renderer.FillRect({x, 8, 16, 16}, engine::Color::FromBytes(0, 255, 0));
    renderer.Flush();
    // The device outlives this function but the signature is a local, so it is detached before
    // returning.
    device.SetFrameSignature(nullptr, false);
    return signature;
}

TEST(RenderDevice, RehearsalSignsTheFrameWithoutDrawingIt) {
    auto device = engine::RenderDevice::CreateHeadless(32, 24);
    ASSERT_NE(device, nullptr);
    ExpectSquare(DrawSquare(*device));
    const engine::FrameSignature rehearsed = SignFrame(*device, 8, true);
    // The screen still holds the last frame drawn.
    ExpectSquare(engine::ReadPixels(device->Renderer()));
    EXPECT_EQ(SignFrame(*device, 8, true), rehearsed);
    EXPECT_EQ(SignFrame(*device, 8, false), rehearsed);
    EXPECT_NE(SignFrame(*device, 9, true), rehearsed);
    // The rectangle ends at x = 24, inside both clips, so the clip has to count in the signature
    // even where it cuts nothing off.
    EXPECT_NE(SignFrame(*device, 8, true, 31), rehearsed);
}

} // namespace
