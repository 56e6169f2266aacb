/*
 * Plays whole matches of the wave games with simulated players and checks how they end, then looks
 * closely at how one scene deals out its tiles. The match tests run each scene at several player
 * counts and screen shapes, collect the match times and judge the length by their median. The tile
 * test stops the simulated input and the computer player first, so that the tiles it counts are
 * those that were dealt.
 */
#include "core/win_condition_manager.h"
#include "engine/graphics/render_system.h"
#include "engine/host/headless_host.h"
#include "games/waves/falling_squares_bot.h"
#include "games/waves/falling_squares_square.h"
#include "input/autoplay.h"
#include "input/result_lines.h"
#include "platform/services.h"
#include "registration/game_registration.h"
#include "support/autoplayed_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class WaveGamesMatchTest : public ::testing::TestWithParam<const char*> {};

// Every player count on a wide screen and two on a tall phone: each match ends with an announced result inside the
// scene, with no error line, and the matches last ten seconds or more in the middle.
TEST_P(WaveGamesMatchTest, AutoplayedMatchesEndWithAResultAndLastTheirTime) {
    const std::string scene = GetParam();
    struct Run {
        int players;
        glm::ivec2 screen;
    };
    const Run runs[] = {{1, {1920, 1080}}, {2, {1920, 1080}}, {4, {1920, 1080}},
                        {6, {1920, 1080}}, {2, {1080, 2340}}, {6, {1080, 2340}}};
    std::vector<float> lengths;
    for (const Run& run : runs) {
        const std::string label = scene + ", " + std::to_string(run.players) + " players on " +
                                  std::to_string(run.screen.x) + "x" + std::to_string(run.screen.y);
        // The third argument follows from the player count alone, so both two-player runs pass 302
        // and differ only in their screen.
        test::AutoplayedMatch match(scene, run.players, 300u + static_cast<uint32_t>(run.players), run.screen);
        ASSERT_TRUE(match.Loaded()) << label << match.Log().Errors();
        // At 60 steps a second this limit of 14400 steps is four minutes.
        const std::vector<std::string> sentences = match.PlayToTheEnd(60 * 60 * 4);
        ASSERT_EQ(sentences.size(), 1u) << label << ": one result within four minutes";
        EXPECT_NE(sentences[0].find(" won"), std::string::npos) << label << ": " << sentences[0];
        EXPECT_EQ(match.World().ActiveSceneName(), scene) << label;
        EXPECT_EQ(match.Log().ErrorCount(), 0u) << label << match.Log().Errors();
        // Read inside the loop, while this run's match still exists, since the match object ends
        // with each round.
        lengths.push_back(game::WinConditionManager::Instance->MatchTime());
    }
    std::sort(lengths.begin(), lengths.end());
    // With six runs the median is the mean of the third and fourth sorted values, so these indexes
    // must change with the number of runs. Two short matches are tolerated: 4, 6, 12, 14, 20 and
    // 30 give 13.
    const float median = (lengths[2] + lengths[3]) / 2;
    EXPECT_GE(median, 10.0f) << scene;
}

INSTANTIATE_TEST_SUITE_P(Scenes, WaveGamesMatchTest,
                         ::testing::Values("Armageddon", "BirdHunt", "FallingSquares", "HurdleRace", "FlappyRace",
                                           "JumpRace", "ShrinkingCircle", "MovingCircle", "SpinningCircle"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

// A falling line keeps two tiles for every player of the ledger (the computer too) and deals out no other ID.
TEST(FallingSquaresSceneTest, LinesDealTwoTilesToEveryPlayerAndNoOne) {
    for (const int players : {1, 2, 3, 6}) {
        test::AutoplayedMatch match("FallingSquares", players, 9, {1920, 1080});
        ASSERT_TRUE(match.Loaded());
        match.World().GetSystem<game::Autoplay>().Stop();
        match.Step(2);
        for (game::FallingSquares_Bot* bot : match.World().FindAll<game::FallingSquares_Bot>()) {
            bot->SetEnabled(false); // its taps would take tiles away
        }
        game::WinConditionManager::Instance->StartGame();
        match.Step(4 * 60);
        // A single player is joined by the computer, so one player still makes two slots.
        const int slots = std::max(players, 2);
        // Tiles are grouped by their parent line and then counted by owner ID.
        std::map<const engine::Object*, std::map<int, int>> perLine;
        for (const game::FallingSquares_Square* tile : match.World().FindAll<game::FallingSquares_Square>()) {
            ++perLine[&tile->GetTransform().Parent()->GetObject()][tile->myPlayerID];
        }
        // Without any line the loop below would check nothing and pass.
        ASSERT_FALSE(perLine.empty()) << players;
        for (const auto& [line, ids] : perLine) {
            std::map<int, int> expected;
            for (int id = 0; id < slots; ++id) {
                expected[id] = 2;
            }
            // Comparing whole maps catches a wrong count as well as a missing or surplus ID.
            EXPECT_EQ(ids, expected) << players << " players";
        }
    }
}

} // namespace
