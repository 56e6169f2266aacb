#include "core/player_health.h"
#include "core/player_id.h"
#include "engine/animation/animator.h"
#include "engine/input/input_system.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"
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

namespace {

// Someone plays Tanks started on its own, wins, and presses the game-over panel's buttons with a finger.
class TanksGameOverTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        game::RegisterAllComponents(registry);
        fakes.settings.SetInt("PlayerCount", GetParam());
        // Ads off: the panel's own buttons are under test here, not the interstitial they may show first.
        fakes.settings.SetInt("Ads", 0);
        host = std::make_unique<engine::HeadlessHost>(registry);
        ASSERT_TRUE(host->LoadScene("Tanks")) << log.Errors();
        host->Step(2);
    }
    engine::World& World() { return host->GetWorld(); }
    engine::Object* Find(const std::string& path) {
        const size_t slash = path.find('/');
        for (engine::Object* root : World().Roots()) {
            if (root->IsDestroyed() || root->name != path.substr(0, slash)) {
                continue;
            }
            if (slash == std::string::npos) {
                return root;
            }
            if (engine::Transform* found = root->GetTransform().Find(path.substr(slash + 1))) {
                return &found->GetObject();
            }
        }
        return nullptr;
    }
    void Tap(const std::string& path) {
        engine::Object* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        const engine::Vec2 at = object->GetComponent<engine::RectTransform>()->ScreenBounds().Centre();
        auto& input = World().GetSystem<engine::InputSystem>();
        input.InjectPointerDown(7, at.x, at.y);
        host->Step();
        input.InjectPointerUp(7, at.x, at.y);
        host->Step();
    }
    // Plays until every tank but the first player's is knocked out and the panel has opened.
    void PlayAndWin() {
        Tap("Canvas/RulesPanel/PlayButton");
        host->StepSeconds(4.0);
        for (auto* health : World().FindAll<game::PlayerHealth>()) {
            if (health->GetComponent<game::PlayerID>()->myID != 0) {
                health->TakeDamage(health->health);
            }
        }
        ASSERT_TRUE(host->StepUntil(
            [] { return game::WinConditionManager::Instance && game::WinConditionManager::Instance->GameEnded(); },
            600));
        host->StepSeconds(1.5);
        ASSERT_TRUE(Find("Canvas/GameOverPanel")->GetComponent<engine::Animator>()->GetBool("isOpen"));
    }

    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_P(TanksGameOverTest, RestartPlaysAgainAndMenuGoesToTheMainMenu) {
    PlayAndWin();
    Tap("Canvas/GameOverPanel/RestartButton");
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "Tanks");
    EXPECT_EQ(fakes.analytics.Count("RestartLevel"), 1u);
    ASSERT_TRUE(game::WinConditionManager::Instance);
    EXPECT_FALSE(game::WinConditionManager::Instance->GameEnded()) << "a fresh match";

    PlayAndWin();
    Tap("Canvas/GameOverPanel/MenuButton");
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(PlayerCounts, TanksGameOverTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::to_string(param.param) + "Players";
                         });

} // namespace
