#include "core/game_components.h"
#include "core/win_condition_manager.h"
#include "engine/host/headless_host.h"
#include "games/snake_curves/snake_curves_snake_movement.h"
#include "input/autoplay.h"
#include "input/result_lines.h"
#include "platform/services.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

class SnakeCurvesMatchTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { game::RegisterAllComponents(registry); }

    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
};

// Autoplay steers every seat's buttons and presses play; the last snake alive must be announced as the one winner.
TEST_P(SnakeCurvesMatchTest, AutoplayedMatchEndsWithOneWinner) {
    const int players = GetParam();
    fakes.settings.SetInt("PlayerCount", players);
    engine::HeadlessOptions options;
    options.seed = 2000u + static_cast<uint32_t>(players);
    engine::HeadlessHost host(registry, options);
    ASSERT_TRUE(host.LoadScene("SnakeCurves")) << log.Errors();
    engine::World& world = host.GetWorld();
    world.GetSystem<game::Autoplay>().Start(options.seed);
    host.Step(2);
    const size_t expectedSnakes = players == 1 ? 2u : static_cast<size_t>(players);
    EXPECT_EQ(world.FindAll<game::SnakeCurves_SnakeMovement>().size(), expectedSnakes);

    game::ResultLines results;
    std::vector<std::string> sentences;
    const bool ended = host.StepUntil(
        [&] {
            for (std::string& line : results.Poll(world)) {
                sentences.push_back(std::move(line));
            }
            const game::WinConditionManager* judge = game::WinConditionManager::Instance.Get();
            return judge != nullptr && judge->GameEnded() && !sentences.empty();
        },
        60 * 60 * 5);
    ASSERT_TRUE(ended) << "no end after five minutes";
    ASSERT_EQ(sentences.size(), 1u);
    EXPECT_TRUE(std::regex_match(sentences[0], std::regex("^Player [1-6] has won in [0-9]+\\.[0-9] seconds!$")))
        << sentences[0];
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

INSTANTIATE_TEST_SUITE_P(PlayerCounts, SnakeCurvesMatchTest, ::testing::Values(1, 2, 4, 6),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::to_string(param.param) + "Players";
                         });

} // namespace
