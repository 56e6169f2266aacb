/*
 * Runs the autoplayer against real scenes and checks what it leaves alone as well as what it does.
 * One fixture plays a game full of exits and watches the active scene frame by frame; another test
 * checks that a demo run keeps its settings changes away from the stored file. The last part lets
 * autoplay drive a single joystick for a simulated minute and sorts the holds by whether their
 * direction changed.
 */
#include "engine/host/headless_host.h"
#include "engine/scene/scene_loader.h"
#include "input/autoplay.h"
#include "input/result_lines.h"
#include "input/ui_player_control_joystick.h"
#include "menus/level_manager.h"
#include "platform/services.h"
#include "platform/settings_store.h"
#include "platform/temp_folder.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A full-screen button whose click runs one call.
std::string Cover(const std::string& name, float left, float right, const std::string& call) {
    // left and right are fractions of the parent's width, so 0.0 and 0.2 give a full-height strip
    // over the left fifth. The call is spliced in as a raw JSON object.
    return R"({"name": ")" + name + R"(", "rect": {"anchorMin": [)" + std::to_string(left) + R"(, 0], "anchorMax": [)" +
           std::to_string(right) + R"(, 1], "sizeDelta": [0, 0]}, "components": [{"type": "Image"},
             {"type": "Button", "onClick": [)" +
           call + "]}]}";
}

// A game whose screen is covered by buttons that leave it in every way there is (by name, by index, at random,
// later, quitting), with a small button on top that ends the match, and the bound game-over panel.
std::string Game() {
    // Ends on an open "component" key: each use below must continue with the component name and
    // the call.
    const std::string flow = R"("target": "#flow", "component": )";
    // The five strips together cover the whole width, so a press beside the Win button lands on an
    // exit. Win first sets the scores to 1, which meets scoreToReach, and then asks for the check;
    // in the other order the check would still see the old scores.
    return R"({"objects": [
        {"prefab": "prefabs/core/app_managers.json"},
        {"name": "Keeper", "components": [{"type": "LevelManager", "availableGameLevels": ["Elsewhere"]}]},
        {"name": "Flow", "id": "flow", "components": [{"type": "LoadLevel"}, {"type": "QuitApplication"},
          {"type": "LoadRandomLevel", "availableScenes": ["Elsewhere"]}]},
        {"name": "Ledger", "id": "ledger", "components": [{"type": "AudioSource", "playOnAwake": false},
          {"type": "ScoreManager"}]},
        {"name": "Judge", "id": "judge", "components": [{"type": "WinConditionManager", "scoreToReach": 1}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [)" +
           Cover("ByName", 0.0f, 0.2f, "{" + flow + R"("LoadLevel", "call": "LoadLevelNow", "arg": "Elsewhere"})") +
           "," +
           Cover("Later", 0.2f, 0.4f, "{" + flow + R"("LoadLevel", "call": "WaitAndLoadLevel", "arg": "Elsewhere"})") +
           "," +
           Cover("ByIndex", 0.4f, 0.6f,
                 R"({"target": "Keeper", "component": "LevelManager", "call": "LoadLevel", "arg": 0})") +
           "," + Cover("Random", 0.6f, 0.8f, "{" + flow + R"("LoadRandomLevel", "call": "LoadRandomLevelNow"})") + "," +
           Cover("Quit", 0.8f, 1.0f, "{" + flow + R"("QuitApplication", "call": "QuitApp"})") + R"(,
          {"name": "Win", "rect": {"sizeDelta": [300, 300]}, "components": [{"type": "Image"}, {"type": "Button",
            "onClick": [{"target": "#ledger", "component": "ScoreManager", "call": "SetAllPlayerScoresToValue", "arg": 1},
                        {"target": "#judge", "component": "WinConditionManager", "call": "CheckWinCondition"}]}]},
          {"prefab": "prefabs/menus/game_over_panel.json"}]}]})";
}

class AutoplayTest : public ::testing::Test {
protected:
    AutoplayTest() {
        game::RegisterAllComponents(registry);
        // The static instance outlives a test, so it is cleared before this test's scene creates
        // its own manager.
        game::LevelManager::Instance = nullptr;
        fakes.settings.SetInt("PlayerCount", 3);
        host = std::make_unique<engine::HeadlessHost>(registry);
        host->GetWorld().Loader().AddInlineScene("Game", Game());
        // The destination really exists, though empty, so an exit that was pressed would change
        // the active scene and be noticed.
        host->GetWorld().Loader().AddInlineScene("Elsewhere", R"({"objects": []})");
    }

    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(AutoplayTest, PlaysMatchAfterMatchAndNeverLeavesTheScene) {
    engine::World& world = host->GetWorld();
    ASSERT_TRUE(host->LoadScene("Game")) << log.Errors();
    world.GetSystem<game::Autoplay>().Start(7);
    game::ResultLines results;
    int announced = 0;
    // 7200 steps are two minutes at 60 steps a second. A quit request ends the loop early and is
    // reported after it.
    for (int frame = 0; frame < 60 * 120 && !platform::GetAppInfo().QuitRequested(); ++frame) {
        host->Step();
        // Checked after every step, because a brief visit to another scene could be over by the
        // end of the run.
        ASSERT_EQ(world.ActiveSceneName(), "Game") << "frame " << frame;
        announced += static_cast<int>(results.Poll(world).size());
    }
    EXPECT_FALSE(platform::GetAppInfo().QuitRequested());
    // Both ways of changing level are counted: none to another level, and at least three restarts.
    EXPECT_EQ(fakes.analytics.Count("LoadLevel"), 0u);
    EXPECT_GE(fakes.analytics.Count("RestartLevel"), 3u) << "Restart is pressed after every match";
    EXPECT_GE(announced, 3);
}

TEST_F(AutoplayTest, ADemoRunStoresNoSetting) {
    const platform_test::TempFolder folder;
    {
        auto stored = platform::SettingsStore::Open(folder.Path());
        stored->SetInt("PlayerCount", 3);
        platform::Services::Install(std::move(stored));
    }
    // Must follow the installation of the store above, since the copy is taken from the settings
    // in force at this moment.
    game::PlayOnACopyOfTheSettings();
    EXPECT_EQ(platform::Settings().GetInt("PlayerCount"), 3) << "the demo starts from the player's choices";
    // One write changes a key that is stored and the other adds a new one, so both kinds of leak
    // would show in the reopened file.
    platform::Settings().SetInt("PlayerCount", 4);
    platform::Settings().SetInt("EasyGamesPanel", 0);

    const auto reopened = platform::SettingsStore::Open(folder.Path());
    EXPECT_EQ(reopened->GetInt("PlayerCount"), 3);
    EXPECT_FALSE(reopened->HasKey("EasyGamesPanel"));
}

} // namespace

namespace {

// One joystick of player 0 in the middle of the screen that aims on release, driven by autoplay alone.
constexpr const char* kOneStick = R"({"objects": [
    {"name": "Managers", "components": [{"type": "PlayerCountManager"}, {"type": "ColorManager"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Stick", "rect": {"sizeDelta": [240, 240]},
       "components": [{"type": "Image"}, {"type": "Button"}, {"type": "UIPlayerControlJoystick"}],
       "children": [{"name": "Knob", "rect": {"sizeDelta": [60, 60]}, "components": [{"type": "Image"}]}]}]},
    {"name": "Aim", "components": [{"type": "PlayerJoystickControlHandler", "releaseEvents": [
      {"target": "Aim", "component": "Object", "call": "SetActive", "arg": true}]}]}]})";

// What a stick went through during the holds of one autoplayed minute.
struct Holds {
    int released = 0;
    int steady = 0;   ///< Holds whose direction, once drawn out, stayed the same until the release.
    int wandered = 0; ///< Holds whose direction changed while held.
};

// Plays one minute with its own services, registry and host, so two calls share no state. The
// chance decides between straight pulls (1) and a wandering thumb (0).
Holds PlayTheStick(float pullChance) {
    platform::ScopedFakeServices fakes;
    fakes.settings.SetInt("PlayerCount", 1);
    engine::Registry registry;
    game::RegisterAllComponents(registry);
    engine::HeadlessHost host(registry);
    EXPECT_TRUE(host.LoadSceneJson(kOneStick));
    game::AutoplayOptions options;
    options.stickPullChance = pullChance;
    // With other buttons and world taps off, the stick is the only thing autoplay works.
    options.pressOtherButtons = false;
    options.worldTapsPerSecond = 0.0f;
    host.GetWorld().GetSystem<game::Autoplay>().Start(11, options);
    const game::UIPlayerControlJoystick* stick = host.GetWorld().FindFirst<game::UIPlayerControlJoystick>();
    Holds holds;
    bool held = false;
    bool changed = false;
    engine::Vec3 drawn{0.0f};
    for (int frame = 0; frame < 60 * 60; ++frame) {
        host.Step();
        const engine::Vec3 now = stick->inputVector;
        if (stick->IsBeingMoved()) {
            if (!held) {
                held = true;
                changed = false;
                drawn = engine::Vec3(0.0f);
            }
            // The reference stays zero until the stick first leaves its centre, so the still
            // moment after the touch is not taken for a direction. Whole vectors are compared from
            // then on, so a change of length counts as well as a turn.
            if (glm::length(drawn) < 1e-4f) {
                drawn = now;
            } else if (glm::length(now - drawn) > 1e-4f) {
                changed = true;
            }
        } else if (held) {
            // Reached on the first frame after a release. A hold still going when the minute ends
            // is not counted, so released equals steady plus wandered.
            held = false;
            ++holds.released;
            ++(changed ? holds.wandered : holds.steady);
        }
    }
    return holds;
}

// Aiming games shoot when a stick is let go: pulls must hold one direction from the draw to the release, and
// the wandering thumb must still be there for the steering games.
TEST(AutoplayStickTest, PullsHoldOneDirectionUntilTheyLetGoAndWanderingStaysOnRequest) {
    const Holds pulls = PlayTheStick(1.0f);
    EXPECT_GE(pulls.released, 15) << "a minute of play lets go of the stick again and again";
    // A single wandering hold fails this, since a shot goes where the stick points on release.
    EXPECT_EQ(pulls.wandered, 0);

    const Holds wanders = PlayTheStick(0.0f);
    EXPECT_GE(wanders.released, 15);
    // Only a majority has to wander, as a hold that ends before its direction changes counts as
    // steady.
    EXPECT_GT(wanders.wandered, wanders.released / 2);
}

} // namespace
