/*
 * Loads images through the texture class and its cache and checks what callers get back on
 * failure, on changing sizes and over time. Bad input must give a usable placeholder and one log
 * line. SVG files are drawn to a raster by needed height, and the cache decides on each request
 * whether the raster it has will do. Ending frames drives the periodic sweep that drops unused or
 * oversized entries, while textures still held by a caller stay. The last test covers how asset
 * paths are resolved.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

namespace {

class TextureTest : public testing::Test {
protected:
    void SetUp() override {
        device = engine::RenderDevice::CreateHeadless(16, 16);
        ASSERT_NE(device, nullptr);
    }
    std::unique_ptr<engine::RenderDevice> device;
};

TEST_F(TextureTest, MissingOrBrokenImageGivesTheFallbackAndOneErrorLine) {
    engine::LogCapture log;
    engine::TextureCache cache(device->Renderer(), "/nonexistent/root");
    const auto missing = cache.Get("sprites/none.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->IsFallback());
    EXPECT_NE(missing->Sdl(), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("/nonexistent/root/sprites/none.png"));
    // The failure is cached like a success, so asking every frame neither reads the disk path
    // again nor adds log lines.
    EXPECT_EQ(cache.Get("sprites/none.png"), missing);
    EXPECT_EQ(log.ErrorCount(), 1u);

    const std::vector<uint8_t> junk{'n', 'o', 't', ' ', 'p', 'n', 'g'};
    const auto broken = engine::Texture::FromEncoded(device->Renderer(), junk, "download");
    EXPECT_TRUE(broken->IsFallback());
    EXPECT_TRUE(engine::Texture::FromEncoded(device->Renderer(), {}, "empty")->IsFallback());
    // A 4x4 RGBA picture needs 4 * 4 * 4 = 64 bytes and junk has 7, so the size must be checked
    // before the pixels are read.
    EXPECT_TRUE(engine::Texture::FromRgba(device->Renderer(), 4, 4, junk)->IsFallback());
    // One line from the missing file and one for each of the three broken inputs.
    EXPECT_EQ(log.ErrorCount(), 4u);
}

TEST_F(TextureTest, SvgIsRedrawnOnlyWhenTheNeededSizeGrowsNotably) {
    engine::LogCapture log;
    engine::TextureCache cache(device->Renderer());
    const auto small = cache.GetSized("sprites/circle.svg", 32);
    ASSERT_FALSE(small->IsFallback()) << log.Errors();
    EXPECT_EQ(small->Height(), 32);
    // 38 is about 1.19 times 32, near enough to stretch the raster; a smaller need never redraws
    // it here. The 100 below is over three times as large and does.
    EXPECT_EQ(cache.GetSized("sprites/circle.svg", 38), small);
    EXPECT_EQ(cache.GetSized("sprites/circle.svg", 8), small);
    const auto large = cache.GetSized("sprites/circle.svg", 100);
    EXPECT_NE(large, small);
    EXPECT_GE(large->Height(), 100);
    EXPECT_EQ(large->Width(), large->Height());
    EXPECT_EQ(small->Height(), 32) << "holders keep the texture they were given";
}

TEST_F(TextureTest, SweepsLetGoOfUndrawnPicturesAndOfRastersLeftLargeByAZoom) {
    engine::LogCapture log;
    engine::TextureCache cache(device->Renderer());
    const auto held = cache.GetSized("sprites/star.svg", 64);
    cache.GetSized("sprites/heart.svg", 64);
    // Only the serial is kept. Holding the texture itself would protect it from the sweep, as it
    // does the star.
    const uint64_t zoomed = cache.GetSized("sprites/circle.svg", 400)->Serial();
    ASSERT_FALSE(held->IsFallback()) << log.Errors();
    const uint64_t period = engine::TextureCache::kSweepFrames;
    for (uint64_t frame = 0; frame < 2 * period; ++frame) {
        if (frame >= period) { // the second period draws the circle small and nothing else
            // The request for 100 is served by the 400 raster, which counts as drawn but far too
            // large.
            cache.GetSized("sprites/circle.svg", 100);
        }
        cache.EndFrame();
        if (frame == period - 1) {
            EXPECT_EQ(cache.Count(), 3u) << "everything was drawn in the first period";
        }
    }
    EXPECT_EQ(cache.Count(), 1u) << "the undrawn heart and the oversized circle are gone, the held star stays";
    EXPECT_EQ(cache.GetSized("sprites/star.svg", 64), held);
    const auto redrawn = cache.GetSized("sprites/circle.svg", 100);
    // Serials are compared because a new texture could be allocated at the address of the old one.
    EXPECT_NE(redrawn->Serial(), zoomed);
    // The raster may be taller than asked: 100 is drawn at 112.
    EXPECT_EQ(redrawn->Height(), 112);
}

TEST_F(TextureTest, SvgRasterHeightIsCappedWithoutRedrawingEveryFrame) {
    engine::LogCapture log;
    engine::TextureCache cache(device->Renderer());
    const auto huge = cache.GetSized("sprites/circle.svg", 50000);
    ASSERT_FALSE(huge->IsFallback()) << log.Errors();
    EXPECT_EQ(huge->Height(), engine::TextureCache::kMaxSvgRasterHeight);
    // The capped raster stays below the wanted 50000 for good, so comparing it with the uncapped
    // request would redraw it on every call.
    EXPECT_EQ(cache.GetSized("sprites/circle.svg", 50000), huge);
}

TEST(AssetRoot, EnvironmentOverridesTheBuiltInFolder) {
    const char* before = std::getenv("PARTY_ASSET_DIR");
    // Copied before setenv, which may invalidate the string getenv returned; afterwards the
    // pointer is only compared with null.
    const std::string saved = before != nullptr ? before : "";
    setenv("PARTY_ASSET_DIR", "/tmp/party-assets", 1);
    EXPECT_EQ(engine::AssetRoot(), "/tmp/party-assets");
    EXPECT_EQ(engine::ResolveAssetPath("sprites/a.svg", engine::AssetRoot()), "/tmp/party-assets/sprites/a.svg");
    EXPECT_EQ(engine::ResolveAssetPath("/abs/a.png", "/root"), "/abs/a.png");
    // An unset variable is removed again, not left empty. The checks above are EXPECTs, so a
    // failure still reaches this restore.
    if (before != nullptr) {
        setenv("PARTY_ASSET_DIR", saved.c_str(), 1);
    } else {
        unsetenv("PARTY_ASSET_DIR");
    }
}

} // namespace
