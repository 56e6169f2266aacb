#include "core/win_condition_manager.h"
#include "engine/graphics/render_system.h"
#include "engine/host/headless_host.h"
#include "games/waves/falling_squares_bot.h"
#include "games/waves/falling_squares_square.h"
#include "input/autoplay.h"
#include "input/result_lines.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One wave game played by autoplay through its real controls and taps, on a screen of a given size.
class WaveMatch {
public:
    WaveMatch(const std::string& scene, int players, glm::ivec2 screen, uint32_t seed) {
        game::RegisterAllComponents(registry_);
        fakes_.settings.SetInt("PlayerCount", players);
        engine::HeadlessOptions options;
        options.seed = seed;
        host_ = std::make_unique<engine::HeadlessHost>(registry_, options);
        host_->GetWorld().GetSystem<engine::RenderSystem>().SetFallbackScreenSize(screen);
        loaded_ = host_->LoadScene(scene);
        host_->GetWorld().GetSystem<game::Autoplay>().Start(seed);
    }

    bool Loaded() const { return loaded_; }
    engine::World& World() { return host_->GetWorld(); }
    engine::HeadlessHost& Host() { return *host_; }
    const engine::LogCapture& Log() const { return log_; }

    /// Steps until the judge has announced the end, or maxFrames ran; the sentences announced.
    std::vector<std::string> PlayToTheEnd(int maxFrames) {
        game::ResultLines results;
        std::vector<std::string> sentences;
        host_->StepUntil(
            [&] {
                for (std::string& line : results.Poll(World())) {
                    sentences.push_back(std::move(line));
                }
                const game::WinConditionManager* judge = game::WinConditionManager::Instance.Get();
                return judge != nullptr && judge->GameEnded() && !sentences.empty();
            },
            maxFrames);
        return sentences;
    }

private:
    platform::ScopedFakeServices fakes_;
    engine::LogCapture log_;
    engine::Registry registry_;
    std::unique_ptr<engine::HeadlessHost> host_;
    bool loaded_ = false;
};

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
        WaveMatch match(scene, run.players, run.screen, 300u + static_cast<uint32_t>(run.players));
        ASSERT_TRUE(match.Loaded()) << label << match.Log().Errors();
        const std::vector<std::string> sentences = match.PlayToTheEnd(60 * 60 * 4);
        ASSERT_EQ(sentences.size(), 1u) << label << ": one result within four minutes";
        EXPECT_NE(sentences[0].find(" won"), std::string::npos) << label << ": " << sentences[0];
        EXPECT_EQ(match.World().ActiveSceneName(), scene) << label;
        EXPECT_EQ(match.Log().ErrorCount(), 0u) << label << match.Log().Errors();
        lengths.push_back(game::WinConditionManager::Instance->MatchTime());
    }
    std::sort(lengths.begin(), lengths.end());
    const float median = (lengths[2] + lengths[3]) / 2;
    EXPECT_GE(median, 10.0f) << scene;
}

INSTANTIATE_TEST_SUITE_P(Scenes, WaveGamesMatchTest,
                         ::testing::Values("Armageddon", "BirdHunt", "FallingSquares", "HurdleRace", "ShrinkingCircle",
                                           "MovingCircle", "SpinningCircle"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

// A falling line keeps two tiles for every player of the ledger (the computer too) and deals out no other ID.
TEST(FallingSquaresSceneTest, LinesDealTwoTilesToEveryPlayerAndNoOne) {
    for (const int players : {1, 2, 3, 6}) {
        WaveMatch match("FallingSquares", players, {1920, 1080}, 9);
        ASSERT_TRUE(match.Loaded());
        match.World().GetSystem<game::Autoplay>().Stop();
        match.Host().Step(2);
        for (game::FallingSquares_Bot* bot : match.World().FindAll<game::FallingSquares_Bot>()) {
            bot->SetEnabled(false); // its taps would take tiles away
        }
        game::WinConditionManager::Instance->StartGame();
        match.Host().StepSeconds(4);
        const int slots = std::max(players, 2);
        std::map<const engine::Object*, std::map<int, int>> perLine;
        for (const game::FallingSquares_Square* tile : match.World().FindAll<game::FallingSquares_Square>()) {
            ++perLine[&tile->GetTransform().Parent()->GetObject()][tile->myPlayerID];
        }
        ASSERT_FALSE(perLine.empty()) << players;
        for (const auto& [line, ids] : perLine) {
            std::map<int, int> expected;
            for (int id = 0; id < slots; ++id) {
                expected[id] = 2;
            }
            EXPECT_EQ(ids, expected) << players << " players";
        }
    }
}

} // namespace
