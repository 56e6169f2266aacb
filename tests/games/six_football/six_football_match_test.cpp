#include "core/score_manager.h"
#include "games/six_football/six_football_bot.h"
#include "games/six_football/six_football_goal.h"
#include "input/player_joystick_control_handler.h"
#include "support/game_over_flow.h"
#include "support/match_lengths.h"

#include <gtest/gtest.h>

namespace {

// Autoplay runs every seat's footballer until a side has scored its goals: a result every time, in the scene, and
// matches that last. On a wide screen and on a tall one.
TEST(SixFootballMatchTest, AutoplayedMatchesEndWithAWinningSideAndLast) {
    const std::vector<test::MatchCase> cases = {{1}, {2}, {4}, {6}, {2, {1080, 2340}}, {6, {1080, 2340}}};
    const std::vector<float> lengths =
        test::PlayAutoplayedMatches("SixFootball", cases, test::kWinnerWithScoreSentence, 60 * 60 * 6);
    EXPECT_GE(test::Median(lengths), 10.0f);
}

// A footballer per person; the computer's when one person plays, and a helper for the smaller side with three or
// five.
TEST(SixFootballMatchTest, FootballersForEveryPlayerAndTheComputerWhereASideNeedsOne) {
    for (const int players : {1, 2, 3, 4, 5, 6}) {
        test::AutoplayedMatch match("SixFootball", players, 9u);
        ASSERT_TRUE(match.Loaded()) << match.Log().Errors();
        EXPECT_EQ(match.World().FindAll<game::PlayerJoystickControlHandler>().size(), static_cast<size_t>(players));
        EXPECT_EQ(match.World().FindAll<game::SixFootball_Bot>().size(), players % 2 == 1 ? 1u : 0u)
            << players << " players";
    }
}

} // namespace

namespace {

TEST(SixFootballGameOverTest, RestartPlaysAgainAndMenuGoesToTheMainMenu) {
    for (const int players : {1, 2}) {
        test::CheckRestartAndMenu("SixFootball", players, [] {
            const auto* judge = game::WinConditionManager::Instance.Get();
            for (int goal = 0; goal < judge->scoreToReach; ++goal) {
                game::SixFootball_Goal::ScoreForSide(*game::ScoreManager::Instance, 0);
            }
        });
    }
}

} // namespace
