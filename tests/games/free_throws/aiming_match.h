#pragma once

#include "core/win_condition_manager.h"
#include "support/autoplayed_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace aimingtest {

/// One autoplayed match of an aiming game: the player count and the screen it is played on.
struct MatchCase {
    int players;
    glm::ivec2 screen;
};

/// The cases every aiming game is played in: one to six players on a wide screen and a tall phone.
inline const std::vector<MatchCase>& MatchCases() {
    static const std::vector<MatchCase> cases{
        {1, {1920, 1080}}, {2, {1920, 1080}}, {4, {1920, 1080}}, {6, {1920, 1080}}, {4, {1080, 2340}}};
    return cases;
}

/// Plays the scene under autoplay in every case: each match ends with an announcement and no error line, the
/// driver never leaves the scene, and the median match lasts at least 10 s of play. expectBalls(players) is the
/// number of balls in play at the start.
template <typename Ball, typename ExpectBalls>
void PlayEveryCase(const std::string& scene, int maxFrames, ExpectBalls expectBalls) {
    std::vector<float> lengths;
    for (const MatchCase& c : MatchCases()) {
        SCOPED_TRACE(testing::Message() << scene << ", " << c.players << " players on " << c.screen.x << "x"
                                        << c.screen.y);
        test::AutoplayedMatch match(scene, c.players, 3000u + static_cast<uint32_t>(c.players), c.screen);
        ASSERT_TRUE(match.Loaded()) << match.Log().Errors();
        EXPECT_EQ(match.World().FindAll<Ball>().size(), expectBalls(c.players));
        const std::vector<std::string> sentences = match.PlayToTheEnd(maxFrames);
        ASSERT_FALSE(sentences.empty()) << "no result";
        EXPECT_EQ(match.World().ActiveSceneName(), scene);
        EXPECT_EQ(match.Log().ErrorCount(), 0u) << match.Log().Errors();
        lengths.push_back(game::WinConditionManager::Instance->MatchTime());
    }
    std::sort(lengths.begin(), lengths.end());
    EXPECT_GE(lengths[lengths.size() / 2], 10.0f) << "median match length";
}

} // namespace aimingtest
