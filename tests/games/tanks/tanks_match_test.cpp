#include "games/tanks/tanks_tank_movement.h"
#include "support/autoplayed_match.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

class TanksMatchTest : public ::testing::TestWithParam<int> {};

// Autoplay drives every seat's joystick and presses the play button; the match must end by itself with one winner.
TEST_P(TanksMatchTest, AutoplayedMatchEndsWithOneWinner) {
    const int players = GetParam();
    test::AutoplayedMatch match("Tanks", players, 1000u + static_cast<uint32_t>(players));
    ASSERT_TRUE(match.Loaded()) << match.Log().Errors();
    // One tank per person, plus the computer's when one person plays.
    const size_t expectedTanks = players == 1 ? 2u : static_cast<size_t>(players);
    EXPECT_EQ(match.World().FindAll<game::Tanks_TankMovement>().size(), expectedTanks);

    const std::vector<std::string> sentences = match.PlayToTheEnd(60 * 60 * 8);
    ASSERT_EQ(sentences.size(), 1u) << "no single announcement after eight minutes; tanks left: "
                                    << match.World().FindAll<game::Tanks_TankMovement>().size();
    EXPECT_LE(match.World().FindAll<game::Tanks_TankMovement>().size(), 1u);
    EXPECT_TRUE(std::regex_match(sentences[0], std::regex(test::kOneWinnerSentence))) << sentences[0];
    EXPECT_EQ(match.Log().ErrorCount(), 0u) << match.Log().Errors();
}

INSTANTIATE_TEST_SUITE_P(PlayerCounts, TanksMatchTest, ::testing::Values(1, 2, 4, 6),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::to_string(param.param) + "Players";
                         });

} // namespace
