#include "core/score_manager.h"
#include "games/tap_race/increase_slider_value.h"
#include "support/game_over_flow.h"
#include "support/match_lengths.h"

#include <gtest/gtest.h>

namespace {

// Autoplay taps every seat's button (and the computer its bar) until a bar is full: a result every time, in the
// scene, and matches that last.
TEST(TapRaceMatchTest, AutoplayedMatchesEndWithAWinnerAndLast) {
    const std::vector<test::MatchCase> cases = {{1}, {2}, {4}, {6}, {2, {1080, 2340}}, {6, {1080, 2340}}};
    const std::vector<float> lengths =
        test::PlayAutoplayedMatches("TapRace", cases, test::kWinnerWithScoreSentence, 60 * 60 * 4);
    EXPECT_GE(test::Median(lengths), 10.0f);
}

// One bar per person, and the computer's when one person plays.
TEST(TapRaceMatchTest, OneBarPerPlayerAndTheComputersWhenAlone) {
    for (const int players : {1, 2, 3, 6}) {
        test::AutoplayedMatch match("TapRace", players, 7u);
        ASSERT_TRUE(match.Loaded()) << match.Log().Errors();
        const auto bars = match.World().FindAll<game::IncreaseSliderValue>();
        ASSERT_EQ(bars.size(), players == 1 ? 2u : static_cast<size_t>(players)) << players << " players";
        std::vector<int> owners;
        for (const auto* bar : bars) {
            owners.push_back(bar->OwnerID());
        }
        std::sort(owners.begin(), owners.end());
        for (size_t i = 0; i < owners.size(); ++i) {
            EXPECT_EQ(owners[i], static_cast<int>(i)) << players << " players";
        }
    }
}

} // namespace

namespace {

TEST(TapRaceGameOverTest, RestartPlaysAgainAndMenuGoesToTheMainMenu) {
    for (const int players : {1, 2}) {
        test::CheckRestartAndMenu("TapRace", players, [] {
            const auto* judge = game::WinConditionManager::Instance.Get();
            for (int tap = 0; tap < judge->scoreToReach; ++tap) {
                game::ScoreManager::Instance->IncreasePlayerScore(0, 1);
            }
        });
    }
}

} // namespace
