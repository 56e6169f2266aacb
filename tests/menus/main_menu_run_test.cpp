/*
 * Plays the shipped main menu on a headless host: choosing a player count, starting a match,
 * winning, restarting and returning, leaving a game by the back key, and picking a random game. A
 * tiny inline match is registered under the scene name Tanks, so the menu's own card for that game
 * leads to it. The tests act through injected clicks and keys, and read the outcome from the
 * active scene, the fake settings, ads and analytics, and the static instances. Within a test the
 * steps build on each other, and frames must be stepped between an action and its check because
 * loads and panels need them.
 */
#include "menus_fixture.h"

#include "core/score_manager.h"
#include "engine/animation/animator.h"
#include "engine/scene/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace {

using menustest::MenusFixture;

// A one-point match standing in for a game: it carries the scene flow's copy of the keeper, the game-over panel with
// its bound buttons, and holds time still until the match starts, as games do.
const char* const kMatch = R"({"prefab": "prefabs/menus/level_manager.json"},
    {"name": "Flow", "components": [{"type": "TimeManager"}]},
    {"name": "Ledger", "components": [{"type": "AudioSource", "playOnAwake": false}, {"type": "ScoreManager"}]},
    {"name": "Judge", "components": [{"type": "WinConditionManager", "myWinCondition": "ScoreReached",
      "scoreToReach": 1}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
      {"prefab": "prefabs/menus/game_over_panel.json"}]})";

class MainMenuRunTest : public MenusFixture {
protected:
    // The setting, the portrait screen size and the Tanks scene are all in place before the menu
    // loads, so its start hooks already meet them. The closing step gives the menu one frame
    // before a test looks anything up.
    void SetUp() override {
        fakes.settings.SetInt("Update_Topic", 1);
        World().GetSystem<engine::UiSystem>().SetScreenSize({1080.0f, 2340.0f});
        AddScene("Tanks", kMatch);
        Load("MainMenu");
        host->Step();
    }
    // The advanced games close the list: scroll to its end, as a player would, so that their cards show.
    void ScrollToTheAdvancedGames() {
        // The normalised position runs from 1 at the start of the list to 0 at its end.
        Find("MenuCanvas/GamesArea/GamesPanel/Viewport")
            ->GetComponent<engine::ScrollRect>()
            ->SetVerticalNormalizedPosition(0.0f);
        host->Step();
    }
    // A path that leads nowhere counts as not visible, so it fails an expectation instead of
    // dereferencing null. Only the active state is asked: a card scrolled out of the viewport
    // still counts as visible.
    bool Visible(const std::string& path) {
        engine::Object* object = Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // The path must lead to an object with an Image, as neither lookup is checked.
    const std::string Sprite(const std::string& path) { return Find(path)->GetComponent<engine::Image>()->sprite; }
};

TEST_F(MainMenuRunTest, ThreePlayersOneGameWonRestartedAndBackToTheMenu) {
    for (const auto& line : log.Lines()) {
        // Generated music may be absent from a source checkout; nothing else may go wrong.
        EXPECT_TRUE(line.level != engine::LogLevel::Error || line.text.starts_with("cannot load sound")) << line.text;
    }
    ScrollToTheAdvancedGames();
    const std::string content = "MenuCanvas/GamesArea/GamesPanel/Viewport/Content/";
    EXPECT_TRUE(Visible(content + "AdvancedGames/Games/Row1/TanksButton"));
    EXPECT_TRUE(Visible(content + "AdvancedGames/Games/Row2/DogfightButton"));
    EXPECT_TRUE(Visible(content + "AdvancedGames/Games/Row2/DotWarsButton"));
    host->StepSeconds(1.0);

    Click("MenuCanvas/PlayersArea/PlayersPanel/CountButtons/Players3");
    EXPECT_EQ(fakes.settings.GetInt("PlayerCount"), 3);
    EXPECT_EQ(Sprite("MenuCanvas/PlayersArea/PlayersPanel/CountPicture"), "sprites/menus/players_3.svg");
    EXPECT_FALSE(
        Find(content + "AdvancedGames/Games/Row1/TanksButton/VsComputer")->GetComponent<engine::Image>()->Enabled());

    EXPECT_EQ(fakes.ads.VisibleBanners().size(), 1u) << "the menu shows a banner";
    // The card is pressed where it lies on the screen, which is why the list was scrolled to its
    // end first.
    Click(content + "AdvancedGames/Games/Row1/TanksButton");
    host->Step();
    ASSERT_EQ(World().ActiveSceneName(), "Tanks");
    EXPECT_TRUE(fakes.ads.VisibleBanners().empty()) << "and takes it down for the game";
    const auto* load = fakes.analytics.Last("LoadLevel");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->values, (platform::AnalyticsValues{{"Level", "Tanks"}, {"CurrentLevel", "MainMenu"}}));
    // The match itself names no player count, so three scores can only come from the choice made
    // in the menu.
    EXPECT_EQ(game::ScoreManager::Instance->playerScores.size(), 3u) << "the ledger follows the chosen count";

    // The match holds time still, so the test starts the clock itself. One point for player 0
    // reaches scoreToReach, and the two seconds leave room for the panel to open.
    World().GetTime().timeScale = 1;
    game::ScoreManager::Instance->IncreasePlayerScore(0, 1);
    host->StepSeconds(2.0);
    ASSERT_TRUE(Find("Canvas/GameOverPanel")->GetComponent<engine::Animator>()->GetBool("isOpen"));

    // First launch: the interstitial is due, so it comes first and the game restarts once it is closed.
    Click("Canvas/GameOverPanel/RestartButton");
    ASSERT_TRUE(fakes.ads.FullScreenAdOpen());
    EXPECT_EQ(fakes.analytics.Count("RestartLevel"), 0u);
    host->StepSeconds(7.0);
    Click("AppManagers/AdsManager/AdCanvas/FullScreen/CloseButton");
    EXPECT_FALSE(fakes.ads.FullScreenAdOpen());
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "Tanks");
    ASSERT_EQ(fakes.analytics.Count("RestartLevel"), 1u);
    EXPECT_EQ(fakes.analytics.Last("RestartLevel")->values.at("Level"), "Tanks");
    // The scene is called Tanks before and after a restart, so the event and the cleared score are
    // what prove that the match was loaded again.
    EXPECT_EQ(game::ScoreManager::Instance->playerScores[0], 0) << "a fresh match";

    // The restarted match has stopped time once more, so the scale must be set again before the
    // second win, this time by player 1.
    World().GetTime().timeScale = 1;
    game::ScoreManager::Instance->IncreasePlayerScore(1, 1);
    host->StepSeconds(2.0);
    Click("Canvas/GameOverPanel/MenuButton");
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "MainMenu");
    EXPECT_EQ(fakes.analytics.Last("LoadLevel")->values.at("Level"), "MainMenu");
    EXPECT_EQ(World().GetTime().timeScale, 1.0f) << "the menu lets time run again";
    host->Step();
    EXPECT_EQ(Sprite("MenuCanvas/PlayersArea/PlayersPanel/CountPicture"), "sprites/menus/players_3.svg");
    EXPECT_EQ(fakes.settings.GetInt("PlayerCount"), 3);
    // Tanks brings its own level manager and was loaded twice on the way here. A copy that finds
    // another in charge removes itself, so one is left after the three scene changes.
    EXPECT_EQ(World().FindAll<game::LevelManager>().size(), 1u);
}

// Nothing here starts the match, so the canvas has to open and its buttons have to work while game
// time stands still.
TEST_F(MainMenuRunTest, BackKeyInAGameOpensTheEscapeCanvasWhoseButtonsWork) {
    ScrollToTheAdvancedGames();
    Click("MenuCanvas/GamesArea/GamesPanel/Viewport/Content/AdvancedGames/Games/Row1/TanksButton");
    ASSERT_EQ(World().ActiveSceneName(), "Tanks");
    Input().InjectKeyDown("Escape");
    host->Step(20);
    Input().InjectKeyUp("Escape");
    host->StepSeconds(0.5);
    ASSERT_NE(game::LevelManager::Instance->EscapeCanvas(), nullptr);
    Click("EscapeCanvas/Card/ContinueButton");
    EXPECT_EQ(game::LevelManager::Instance->EscapeCanvas(), nullptr);

    // Continue must have cleared the manager's canvas, or this second press would be blocked by
    // the first one. A press of a single frame is enough to open it.
    Input().InjectKeyDown("Escape");
    host->Step();
    Input().InjectKeyUp("Escape");
    host->StepSeconds(0.5);
    Click("EscapeCanvas/Card/MainMenuButton");
    EXPECT_EQ(World().ActiveSceneName(), "MainMenu");
}

TEST_F(MainMenuRunTest, RandomGameButtonLeadsToAGameThatExists) {
    const std::string content = "MenuCanvas/GamesArea/GamesPanel/Viewport/Content/";
    EXPECT_TRUE(Find(content + "AdvancedGames/Header/RandomButton")->GetComponent<engine::Button>()->interactable);
    Click(content + "RandomGame");
    // The pick is random and this test sets no seed, so it asks only that the menu was left for a
    // scene the loader knows, not which one.
    EXPECT_NE(World().ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(World().Loader().SceneExists(World().ActiveSceneName()));
}

} // namespace
