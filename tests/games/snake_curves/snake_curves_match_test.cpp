#include "core/color_manager.h"
#include "core/player_id.h"
#include "core/score_manager.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "games/snake_curves/snake_curves_snake_movement.h"
#include "support/autoplayed_match.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

class SnakeCurvesMatchTest : public ::testing::TestWithParam<int> {};

// Autoplay steers every seat's buttons and presses play; the last snake alive must be announced as the one winner.
TEST_P(SnakeCurvesMatchTest, AutoplayedMatchEndsWithOneWinner) {
    const int players = GetParam();
    test::AutoplayedMatch match("SnakeCurves", players, 2000u + static_cast<uint32_t>(players));
    ASSERT_TRUE(match.Loaded()) << match.Log().Errors();
    const size_t expectedSnakes = players == 1 ? 2u : static_cast<size_t>(players);
    EXPECT_EQ(match.World().FindAll<game::SnakeCurves_SnakeMovement>().size(), expectedSnakes);
    for (const auto* snake : match.World().FindAll<game::SnakeCurves_SnakeMovement>()) {
        const auto* id = snake->GetComponent<game::PlayerID>();
        const auto* head = snake->GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(id != nullptr && head != nullptr);
        EXPECT_EQ(head->color, game::ColorManager::PlayerColor(id->myID)) << "head of player " << id->myID;
    }

    const std::vector<std::string> sentences = match.PlayToTheEnd(60 * 60 * 5);
    ASSERT_EQ(sentences.size(), 1u) << "the match must end within five minutes with one announcement";
    EXPECT_TRUE(std::regex_match(sentences[0], std::regex(test::kOneWinnerSentence))) << sentences[0];
    EXPECT_EQ(match.Log().ErrorCount(), 0u) << match.Log().Errors();
}

// Before Play the clock stands still, but the first frame after loading still runs at full speed and may include a
// physics step (a slow machine or a window takes longer than one fixed step to show it): no snake may die in it,
// whichever players take part and on a wide or a tall screen; every snake starts inside the walls.
TEST(SnakeCurvesStartTest, NoSnakeDiesBeforePlayAndAllStartInsideTheWalls) {
    struct Run {
        float frameSeconds;
        glm::ivec2 screen;
    };
    const Run runs[] = {
        {1.0f / 60.0f, {1920, 1080}}, {0.05f, {1920, 1080}}, {0.25f, {1920, 1080}}, {0.25f, {1080, 2340}}};
    for (const Run& run : runs) {
        const float frameSeconds = run.frameSeconds;
        for (const int players : {1, 2, 4, 6}) {
            platform::ScopedFakeServices fakes;
            fakes.settings.SetInt("PlayerCount", players);
            engine::Registry registry;
            game::RegisterAllComponents(registry);
            engine::LogCapture log;
            engine::HeadlessOptions options;
            options.frameSeconds = frameSeconds;
            engine::HeadlessHost host(registry, options);
            host.GetWorld().GetSystem<engine::RenderSystem>().SetFallbackScreenSize(run.screen);
            ASSERT_TRUE(host.LoadScene("SnakeCurves")) << log.Errors();
            host.Step(30);
            auto wall = [&](const char* name) { return host.GetWorld().FindByName(name)->GetTransform().Position(); };
            const auto snakes = host.GetWorld().FindAll<game::SnakeCurves_SnakeMovement>();
            EXPECT_EQ(snakes.size(), players == 1 ? 2u : static_cast<size_t>(players))
                << players << " players, frames of " << frameSeconds << " s";
            for (const auto* snake : snakes) {
                const int id = snake->GetComponent<game::PlayerID>()->myID;
                EXPECT_EQ(game::ScoreManager::Instance->GetPlayerLives(id), 1)
                    << "player " << id + 1 << " of " << players << ", frames of " << frameSeconds << " s";
                const engine::Vec3 head = snake->GetTransform().Position();
                EXPECT_TRUE(head.x > wall("LeftBorder").x && head.x < wall("RightBorder").x &&
                            head.y > wall("BottomBorder").y && head.y < wall("TopBorder").y)
                    << "player " << id + 1 << " of " << players << " on " << run.screen.x << "x" << run.screen.y;
            }
        }
    }
}

// A demo plays the scene it was started on: the driver taps play and restart but never the way to the menu.
TEST(SnakeCurvesAutoplayTest, AutoplayStaysInTheGame) {
    for (uint32_t seed = 15; seed < 18; ++seed) {
        test::AutoplayedMatch match("SnakeCurves", 6, seed);
        match.Step(60 * 20);
        EXPECT_EQ(match.World().ActiveSceneName(), "SnakeCurves") << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerCounts, SnakeCurvesMatchTest, ::testing::Values(1, 2, 4, 6),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::to_string(param.param) + "Players";
                         });

} // namespace
