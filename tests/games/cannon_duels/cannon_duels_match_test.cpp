#include "core/win_condition_manager.h"
#include "support/autoplayed_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <vector>

namespace {

class CannonDuelsMatchTest : public ::testing::TestWithParam<const char*> {};

// Autoplay taps every seat's button and presses play, on a wide screen for 1, 2, 4 and 6 players and on a tall phone
// for 4: every match ends by itself with an announcement, in the scene it started in, with no error line, and the
// median match lasts at least 10 s.
TEST_P(CannonDuelsMatchTest, AutoplayedMatchesEndInTheSceneAfterTensOfSeconds) {
    struct Run {
        int players;
        glm::ivec2 screen;
    };
    const Run runs[] = {{1, {0, 0}}, {2, {0, 0}}, {4, {0, 0}}, {6, {0, 0}}, {4, {1080, 2340}}};
    const std::string scene = GetParam();
    std::vector<float> lengths;
    for (const Run& run : runs) {
        test::AutoplayedMatch match(scene, run.players, 3000u + static_cast<uint32_t>(run.players), run.screen);
        ASSERT_TRUE(match.Loaded()) << match.Log().Errors();
        const std::vector<std::string> sentences = match.PlayToTheEnd(60 * 60 * 4);
        const std::string where = scene + ", " + std::to_string(run.players) + " players on " +
                                  std::to_string(run.screen.x) + "x" + std::to_string(run.screen.y);
        ASSERT_FALSE(sentences.empty()) << "no result within four minutes: " << where;
        EXPECT_EQ(match.World().ActiveSceneName(), scene) << where;
        EXPECT_EQ(match.Log().ErrorCount(), 0u) << where << ": " << match.Log().Errors();
        lengths.push_back(game::WinConditionManager::Instance->MatchTime());
    }
    std::sort(lengths.begin(), lengths.end());
    EXPECT_GE(lengths[lengths.size() / 2], 10.0f) << scene;
}

INSTANTIATE_TEST_SUITE_P(Scenes, CannonDuelsMatchTest, ::testing::Values("ShootOut", "TurretCannons", "CannonBricks"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

} // namespace
