#include "support/autoplayed_match.h"
#include "support/partial_redraw.h"

#include <gtest/gtest.h>

namespace {

struct RedrawCase {
    const char* scene;
    int players;
};

// Matches drawn only where they changed from frame to frame, as windows draw them when that is cheaper, show at
// every frame the picture a full redraw of the same moment gives: moving sprites, trails kept in a cached layer,
// counters and the seats' buttons leave nothing stale.
class MatchPartialRedrawTest : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(MatchPartialRedrawTest, EveryFrameMatchesAFullRedraw) {
    const RedrawCase& param = GetParam();
    test::AutoplayedMatch match(param.scene, param.players, 3, {480, 270});
    ASSERT_TRUE(match.Loaded()) << match.Log().Errors();
    test::PartialRedrawCheck check(match.World(), 480, 270);
    ASSERT_TRUE(check.Ready());
    // Ten seconds: the count-in and the first moves, of which some frames change little enough to be drawn in part.
    EXPECT_GT(check.CompareFrames(600, [&match] { match.Step(1); }), 10);
}

INSTANTIATE_TEST_SUITE_P(Scenes, MatchPartialRedrawTest,
                         ::testing::Values(RedrawCase{"Tanks", 2}, RedrawCase{"SnakeCurves", 3},
                                           RedrawCase{"Minigolf", 2}, RedrawCase{"FallingSquares", 4},
                                           RedrawCase{"TapRace", 6}, RedrawCase{"BirdHunt", 1}),
                         [](const ::testing::TestParamInfo<RedrawCase>& test) {
                             return std::string(test.param.scene) + std::to_string(test.param.players);
                         });

} // namespace
