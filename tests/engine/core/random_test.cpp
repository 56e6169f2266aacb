/*
 * Checks the bounds and repeatability of the shared random generator, seeded first in each test so
 * that runs repeat.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, IntegerRangeExcludesUpperBoundAndEmptyRangeGivesLower) {
    engine::Random::Seed(1);
    for (int i = 0; i < 1000; ++i) {
        const int v = engine::Random::Range(2, 5);
        EXPECT_GE(v, 2);
        EXPECT_LT(v, 5);
    }
    // Equal or reversed bounds give the first argument, so 7 and 2 yield 7.
    EXPECT_EQ(engine::Random::Range(3, 3), 3);
    EXPECT_EQ(engine::Random::Range(7, 2), 7);
}

TEST(Random, FloatRangeIncludesBothEndsAndSeedRepeats) {
    engine::Random::Seed(42);
    const float a = engine::Random::Range(0.0f, 1.0f);
    engine::Random::Seed(42);
    // Exact equality is right here: the same seed must give the identical float.
    EXPECT_EQ(a, engine::Random::Range(0.0f, 1.0f));
    EXPECT_EQ(engine::Random::Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 1000; ++i) {
        const float v = engine::Random::Range(-1.0f, 1.0f);
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
    }
}

} // namespace
