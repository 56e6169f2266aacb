/*
 * Plays whole matches of the game under autoplay and judges them by the state at the start and the
 * sentence announced at the end. Each case loads the scene, checks owners and controls before any
 * play, then runs to the announcement. The match length is read out of that sentence, so its
 * wording matters to the test.
 */
#include "games/dot_wars/dot_wars_building.h"
#include "games/dot_wars/dot_wars_move_button.h"
#include "support/autoplayed_match.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <set>

namespace {

struct MatchCase {
    int players;
    glm::ivec2 screen;
    const char* name;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name
// instead of as raw bytes.
void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << c.name;
}

class DotWarsMatchTest : public ::testing::TestWithParam<MatchCase> {};

// Autoplay taps the send controls for every seat and presses play; the match must end by itself with one winner,
// who holds every building that has an owner, after a match of at least ten seconds.
TEST_P(DotWarsMatchTest, AutoplayedMatchEndsWithOneWinner) {
    const MatchCase& c = GetParam();
    test::AutoplayedMatch match("DotWars", c.players, 3000u + static_cast<uint32_t>(c.players), c.screen);
    ASSERT_TRUE(match.Loaded()) << match.Log().Errors();
    std::set<int> owners;
    for (const auto* building : match.World().FindAll<game::DotWars_Building>()) {
        owners.insert(building->buildingPlayerID);
    }
    // A lone player still gets an opponent, so one player means two seats and three distinct
    // owners, counting the neutral one.
    const int seats = c.players == 1 ? 2 : c.players;
    EXPECT_EQ(owners.size(), static_cast<size_t>(seats + 1)) << "every seat and the neutral buildings";
    for (const auto* control : match.World().FindAll<game::DotWars_MoveButton>()) {
        EXPECT_NE(control->targetBuilding.Get(), nullptr) << "every control finds the building it points at";
    }

    // The limit is 54000 frames, fifteen minutes at 60 frames a second.
    const std::vector<std::string> sentences = match.PlayToTheEnd(60 * 60 * 15);
    ASSERT_EQ(sentences.size(), 1u) << "no single announcement after fifteen minutes";
    EXPECT_TRUE(std::regex_match(sentences[0], std::regex(test::kOneWinnerSentence))) << sentences[0];
    const std::smatch seconds = [&] {
        std::smatch found;
        std::regex_search(sentences[0], found, std::regex("in ([0-9.]+) seconds"));
        return found;
    }();
    // Two entries are the whole match and the captured number. A sentence without a time leaves
    // none, and stopping here keeps the conversion below from reading an empty string.
    ASSERT_EQ(seconds.size(), 2u);
    EXPECT_GE(std::stod(seconds[1].str()), 10.0) << sentences[0];
    EXPECT_EQ(match.World().ActiveSceneName(), "DotWars");
    EXPECT_EQ(match.Log().ErrorCount(), 0u) << match.Log().Errors();
}

// The names become part of the test names and must be unique, so the second case with four players
// carries a suffix.
INSTANTIATE_TEST_SUITE_P(PlayerCounts, DotWarsMatchTest,
                         ::testing::Values(MatchCase{1, {0, 0}, "1Players"}, MatchCase{2, {0, 0}, "2Players"},
                                           MatchCase{4, {0, 0}, "4Players"}, MatchCase{6, {0, 0}, "6Players"},
                                           MatchCase{4, {1080, 2340}, "4PlayersPortrait"}),
                         [](const ::testing::TestParamInfo<MatchCase>& param) { return param.param.name; });

} // namespace
