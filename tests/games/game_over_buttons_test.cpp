/*
 * Drives the game-over panel from outside, through injected touches on real scenes. Each test
 * loads a scene, starts play with the rules panel's button, knocks out the rivals through their
 * health and waits for the panel to open. Only then are its buttons tapped, and the results are
 * read from the active scene name, the analytics count and the win manager.
 */
#include "core/player_health.h"
#include "core/player_id.h"
#include "core/win_condition_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/input/input_system.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "platform/services.h"
#include "registration/game_registration.h"
#include "support/find_by_path.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct GameOverCase {
    const char* scene;
    int players;
};

// Someone plays a game started on its own, wins, and presses the game-over panel's buttons with a finger.
class GameOverButtonsTest : public ::testing::TestWithParam<GameOverCase> {
protected:
    // Components and settings are in place before the scene loads, so whatever reads them while
    // loading sees this case's values.
    void SetUp() override {
        game::RegisterAllComponents(registry);
        fakes.settings.SetInt("PlayerCount", GetParam().players);
        // Ads off: the panel's own buttons are under test here, not the interstitial they may show first.
        fakes.settings.SetInt("Ads", 0);
        host = std::make_unique<engine::HeadlessHost>(registry);
        ASSERT_TRUE(host->LoadScene(GetParam().scene)) << log.Errors();
        host->Step(2);
    }
    engine::World& World() { return host->GetWorld(); }
    engine::Object* Find(const std::string& path) { return test::FindByPath(World(), path); }
    // Presses the centre of the object's screen bounds. A failed lookup ends this helper alone;
    // the calling test carries on.
    void Tap(const std::string& path) {
        engine::Object* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        const engine::Vec2 at = object->GetComponent<engine::RectTransform>()->ScreenBounds().Centre();
        auto& input = World().GetSystem<engine::InputSystem>();
        input.InjectPointerDown(7, at.x, at.y);
        // A step after the press and another after the release let the input system see them in
        // separate frames. Both use the same pointer number, so they belong to one touch.
        host->Step();
        input.InjectPointerUp(7, at.x, at.y);
        host->Step();
    }
    // Plays until every player piece but the first player's is knocked out and the panel has opened.
    void PlayAndWin() {
        Tap("Canvas/RulesPanel/PlayButton");
        host->StepSeconds(4.0);
        for (auto* health : World().FindAll<game::PlayerHealth>()) {
            // Player 0 is spared and so wins. Every object with health must also carry a player
            // ID, since it is read unchecked.
            if (health->GetComponent<game::PlayerID>()->myID != 0) {
                // Damage equal to the current health takes it to nothing, whatever amount the
                // scene gave the piece.
                health->TakeDamage(health->health);
            }
        }
        // The manager is tested for existence before it is asked, and the wait gives up after 600
        // steps.
        ASSERT_TRUE(host->StepUntil(
            [] { return game::WinConditionManager::Instance && game::WinConditionManager::Instance->GameEnded(); },
            600));
        // The panel opens some time after the match ends, so its animator is asked only after this
        // pause.
        host->StepSeconds(1.5);
        ASSERT_TRUE(Find("Canvas/GameOverPanel")->GetComponent<engine::Animator>()->GetBool("isOpen"));
    }

    // Members are destroyed in reverse order, so the host goes first, while the registry it was
    // built on still exists. Keep it last.
    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_P(GameOverButtonsTest, RestartPlaysAgainAndMenuGoesToTheMainMenu) {
    PlayAndWin();
    Tap("Canvas/GameOverPanel/RestartButton");
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), GetParam().scene);
    EXPECT_EQ(fakes.analytics.Count("RestartLevel"), 1u);
    ASSERT_TRUE(game::WinConditionManager::Instance);
    EXPECT_FALSE(game::WinConditionManager::Instance->GameEnded()) << "a fresh match";

    // The menu button needs an open panel again, so a second match is won. This also shows that
    // the restarted scene can be played through.
    PlayAndWin();
    Tap("Canvas/GameOverPanel/MenuButton");
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Games, GameOverButtonsTest,
                         ::testing::Values(GameOverCase{"Tanks", 1}, GameOverCase{"Tanks", 2},
                                           GameOverCase{"Dogfight", 1}, GameOverCase{"Dogfight", 2}),
                         [](const ::testing::TestParamInfo<GameOverCase>& param) {
                             // Builds names such as Tanks1Players, which keeps the two cases of
                             // one scene apart.
                             return std::string(param.param.scene) + std::to_string(param.param.players) + "Players";
                         });

} // namespace
