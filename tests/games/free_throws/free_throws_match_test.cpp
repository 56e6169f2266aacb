#include "games/free_throws/free_throws_ball.h"
#include "games/free_throws/free_throws_bot.h"

#include "aiming_match.h"

namespace {

// Autoplay pulls and lets go of every seat's joystick; the computer throws for its own slot when one person plays.
TEST(FreeThrowsMatchTest, AutoplayedMatchesEndWithAResultOnEveryScreen) {
    aimingtest::PlayEveryCase<game::FreeThrows_Ball>(
        "FreeThrows", 60 * 60 * 3, [](int players) { return static_cast<size_t>(players == 1 ? 2 : players); });
}

TEST(FreeThrowsMatchTest, TheComputerThrowsOnlyForOnePerson) {
    for (const int players : {1, 2}) {
        test::AutoplayedMatch match("FreeThrows", players, 77u);
        ASSERT_TRUE(match.Loaded()) << match.Log().Errors();
        EXPECT_EQ(match.World().FindAll<game::FreeThrows_Bot>().size(), players == 1 ? 1u : 0u) << players;
    }
}

} // namespace
