#pragma once

#include "engine/render/render_device.h"
#include "engine/render/screen_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace test {

/// Compares a frame drawn on SDL's GL renderer with tests/data/golden/<name>.png, drawn there by Mesa's llvmpipe.
/// A channel may be 8 levels off: GL drivers (another Mesa, a GPU) round interpolated vertex colours, texture
/// filtering and blending each their own way, by a level or two per step. 1 % of the pixels may differ further:
/// pixels whose centre lies on a shape's edge go to either side depending on the driver's rasteriser.
/// PARTY_UPDATE_GOLDEN=1 rewrites the picture instead; on a mismatch this run's picture is saved for a look.
/// Skipped when PARTY_SOFTWARE_RENDERER asks for SDL's software renderer, whose edges differ more.
inline void ExpectMatchesGolden(const engine::PixelImage& frame, const std::string& name) {
    if (engine::RenderDevice::SoftwareRendererRequested()) {
        GTEST_SKIP() << "golden pictures are drawn on the GL renderer";
    }
    const std::string golden = std::string(PARTY_TEST_DATA_DIR) + "/golden/" + name + ".png";
    const char* update = std::getenv("PARTY_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(engine::SavePng(frame, golden));
        GTEST_SKIP() << "golden picture rewritten: " << golden;
    }
    engine::PixelImage expected;
    ASSERT_TRUE(engine::LoadImageFile(golden, expected)) << "missing golden picture; run with PARTY_UPDATE_GOLDEN=1";
    constexpr int kChannelTolerance = 8;
    constexpr double kEdgePixelShare = 0.01;
    const engine::ImageDiff diff = engine::CompareImages(frame, expected, kChannelTolerance, kEdgePixelShare);
    if (!diff.passed) {
        const std::string actual = testing::TempDir() + name + ".actual.png";
        engine::SavePng(frame, actual);
        ADD_FAILURE() << diff.differingPixels << " of " << diff.totalPixels << " pixels differ (largest delta "
                      << diff.maxChannelDelta << "); this run's picture: " << actual;
    }
}

} // namespace test
