#include "games/minigolf/minigolf_ball.h"

#include "../free_throws/aiming_match.h"

namespace {

// Autoplay pulls and lets go of every seat's joystick until a ball drops into the hole.
TEST(MinigolfMatchTest, AutoplayedMatchesEndWithAResultOnEveryScreen) {
    aimingtest::PlayEveryCase<game::Minigolf_Ball>("Minigolf", 60 * 60 * 6,
                                                   [](int players) { return static_cast<size_t>(players); });
}

} // namespace
