#pragma once

#include "engine/render/screen_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace test {

/// Compares a drawn frame with tests/data/golden/<name>.png (8 levels per channel, 1 % of the pixels may differ).
/// PARTY_UPDATE_GOLDEN=1 rewrites the picture instead; on a mismatch this run's picture is saved for a look.
inline void ExpectMatchesGolden(const engine::PixelImage& frame, const std::string& name) {
    const std::string golden = std::string(PARTY_TEST_DATA_DIR) + "/golden/" + name + ".png";
    const char* update = std::getenv("PARTY_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(engine::SavePng(frame, golden));
        GTEST_SKIP() << "golden picture rewritten: " << golden;
    }
    engine::PixelImage expected;
    ASSERT_TRUE(engine::LoadImageFile(golden, expected)) << "missing golden picture; run with PARTY_UPDATE_GOLDEN=1";
    const engine::ImageDiff diff = engine::CompareImages(frame, expected, 8, 0.01);
    if (!diff.passed) {
        const std::string actual = testing::TempDir() + name + ".actual.png";
        engine::SavePng(frame, actual);
        ADD_FAILURE() << diff.differingPixels << " of " << diff.totalPixels << " pixels differ (largest delta "
                      << diff.maxChannelDelta << "); this run's picture: " << actual;
    }
}

} // namespace test
