#include "core/game_components.h"
#include "core/win_condition_manager.h"
#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "games/tanks/tanks_tank_movement.h"
#include "input/autoplay.h"
#include "input/result_lines.h"
#include "platform/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

class TanksMatchTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { game::RegisterAllComponents(registry); }

    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
};

// Autoplay drives every seat's joystick and presses the play button; the match must end by itself with one winner.
TEST_P(TanksMatchTest, AutoplayedMatchEndsWithOneWinner) {
    const int players = GetParam();
    fakes.settings.SetInt("PlayerCount", players);
    engine::HeadlessOptions options;
    options.seed = 1000u + static_cast<uint32_t>(players);
    engine::HeadlessHost host(registry, options);
    ASSERT_TRUE(host.LoadScene("Tanks")) << log.Errors();
    engine::World& world = host.GetWorld();
    world.GetSystem<game::Autoplay>().Start(options.seed);

    host.Step(2);
    // One tank per person, plus the computer's when one person plays.
    const size_t expectedTanks = players == 1 ? 2u : static_cast<size_t>(players);
    EXPECT_EQ(world.FindAll<game::Tanks_TankMovement>().size(), expectedTanks);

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
        60 * 60 * 8);
    ASSERT_TRUE(ended) << "no end after eight minutes; tanks left: "
                       << world.FindAll<game::Tanks_TankMovement>().size();

    EXPECT_LE(world.FindAll<game::Tanks_TankMovement>().size(), 1u);
    ASSERT_EQ(sentences.size(), 1u);
    const std::regex oneWinner("^Player [1-6] has won in [0-9]+\\.[0-9] seconds!$");
    EXPECT_TRUE(std::regex_match(sentences[0], oneWinner)) << sentences[0];
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

INSTANTIATE_TEST_SUITE_P(PlayerCounts, TanksMatchTest, ::testing::Values(1, 2, 4, 6),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::to_string(param.param) + "Players";
                         });

} // namespace
