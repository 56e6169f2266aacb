/*
 * Plays the opening of a match through injected clicks, touches and keys: the rules panel closes
 * on Play, a count runs, the judge's start methods fire, and the time scale climbs to 1. Probe
 * components write a journal line when poked, which lets the tests count control presses and match
 * starts. Time stands still until the match starts, so the count has to run on real time, and
 * pausing has to hold both the count and the climb. Load sets the screen up before the scene, and
 * the tests then act on objects found by name.
 */
#include "core/game_pause.h"
#include "core/match_countdown.h"
#include "core/win_condition_manager.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/host/headless_host.h"
#include "engine/input/input_system.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "menus/level_manager.h"
#include "platform/services.h"
#include "registration/game_registration.h"
#include "support/probe_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A match as the games build it: the rules panel with Play, the bound game-over panel, one seat button of player 1
// at the bottom left whose press pokes "press", a judge whose start list pokes "start", time held still until the
// match starts, and the scene flow's keeper with the back key's pause panel.
const char* const kMatch = R"({"objects": [
    {"prefab": "prefabs/core/app_managers.json"},
    {"prefab": "prefabs/menus/level_manager.json"},
    {"name": "Time", "id": "time", "components": [{"type": "TimeManager"}]},
    {"name": "Ledger", "components": [{"type": "AudioSource", "playOnAwake": false}, {"type": "ScoreManager"}]},
    {"name": "Judge", "components": [{"type": "WinConditionManager", "myWinCondition": "ScoreReached",
      "startGameMethods": [{"target": "#start", "component": "Probe", "call": "Poke"},
                           {"target": "#time", "component": "TimeManager", "call": "GoToNormalTimeScale"}]}]},
    {"name": "Start", "id": "start", "components": [{"type": "Probe", "label": "start"}]},
    {"name": "Press", "id": "press", "components": [{"type": "Probe", "label": "press"}]},
    {"name": "Handler", "components": [{"type": "PlayerControlHandler", "myPlayerID": 0, "controlID": 0,
      "pressEvents": [{"target": "#press", "component": "Probe", "call": "Poke"}]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"},
      {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080]}],
     "children": [
      {"name": "Seat", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [260, 260],
                                "anchoredPosition": [200, 200]},
       "components": [{"type": "Image"}, {"type": "Button"},
                      {"type": "UIPlayerControButton", "playerID": 0, "controlID": 0}]},
      {"prefab": "prefabs/core/rules_panel.json"},
      {"prefab": "prefabs/menus/game_over_panel.json"}]}]})";

class MatchStartFlowTest : public ::testing::Test {
protected:
    MatchStartFlowTest() {
        game::RegisterAllComponents(registry);
        test::RegisterProbes(registry);
        test::Journal().clear();
        // The static pointer can outlast a test's world, so it is cleared before the next scene
        // brings its own keeper.
        game::LevelManager::Instance = nullptr;
        // Stored before any scene loads, so that the managers in it find two players.
        fakes.settings.SetInt("PlayerCount", 2);
    }

    void Load(engine::Vec2 screen) {
        host = std::make_unique<engine::HeadlessHost>(registry);
        // Layout and input are given the same screen size, and before the scene loads. With
        // different sizes, a point taken from a button's bounds would not hit that button.
        World().GetSystem<engine::UiSystem>().SetScreenSize(screen);
        World().GetSystem<engine::InputSystem>().SetWindowMetrics(screen, 1.0f);
        ASSERT_TRUE(host->LoadSceneJson(kMatch, "Match")) << log.Errors();
        host->StepSeconds(0.5); // the rules panel has slid into place
    }
    engine::World& World() { return host->GetWorld(); }
    engine::InputSystem& Input() { return World().GetSystem<engine::InputSystem>(); }
    // Returns the first live, active object of that name, or null. Destroyed and inactive ones are
    // skipped because they cannot be clicked.
    engine::Object* Find(const std::string& name) {
        for (engine::Object* object : World().AllObjects()) {
            if (object->name == name && !object->IsDestroyed() && object->ActiveInHierarchy()) {
                return object;
            }
        }
        return nullptr;
    }
    engine::Vec2 CentreOf(const std::string& name) {
        engine::Object* object = Find(name);
        EXPECT_NE(object, nullptr) << name;
        if (object == nullptr) {
            // A point off the screen, so that after the recorded failure a click lands on nothing.
            return {-1.0f, -1.0f};
        }
        const engine::Rect bounds = object->GetComponent<engine::RectTransform>()->ScreenBounds();
        return {bounds.x + bounds.w * 0.5f, bounds.y + bounds.h * 0.5f};
    }
    /// A mouse click through the real pointer path, one frame down and one up.
    void Click(const std::string& name) {
        // The point is taken once, so press and release land on the same spot even if the object
        // moves in between.
        const engine::Vec2 at = CentreOf(name);
        Input().InjectPointerDown(engine::kMousePointerId, at.x, at.y);
        host->Step();
        Input().InjectPointerUp(engine::kMousePointerId, at.x, at.y);
        host->Step();
    }
    void PressKey(const char* key) {
        Input().InjectKeyDown(key);
        host->Step();
        Input().InjectKeyUp(key);
        host->Step();
    }
    // Counts pokes since the journal was last cleared, not since the last call.
    static size_t Pokes(const std::string& label) { return test::JournalOf(label + ".poke").size(); }
    // Reads the animator's flag, not the picture: it is already false while the panel is still
    // fading out.
    bool PanelOpen(const std::string& name) { return Find(name)->GetComponent<engine::Animator>()->GetBool("isOpen"); }
    float MusicDecibels() {
        float value = 0.0f;
        World().GetSystem<engine::AudioSystem>().Mixer().GetFloat("MusicVolume", value);
        return value;
    }

    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(MatchStartFlowTest, PlayAnswersOnEveryScreenShapeAndCountsDownBeforeTheMatch) {
    const engine::Vec2 screens[] = {{1920, 1080}, {1280, 720}, {1080, 2340}, {900, 1200}};
    for (const engine::Vec2 screen : screens) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        // Pokes are counted from the journal, which loading a new scene does not clear; without
        // this the second screen would start with the pokes of the first.
        test::Journal().clear();
        Load(screen);
        Click("PlayButton");
        EXPECT_FALSE(PanelOpen("RulesPanel")) << "the rules panel goes at once";
        // An assertion that stops the test, because the next lines use the countdown without
        // checking for null.
        ASSERT_NE(World().FindFirst<game::MatchCountdown>(), nullptr);
        host->StepSeconds(0.35);
        EXPECT_EQ(World().FindFirst<game::MatchCountdown>()->GetComponent<engine::Text>()->text, "3");
        Click("Seat");
        EXPECT_EQ(Pokes("press"), 1u) << "the closed panels catch no pointer, the controls take presses at once";

        // About 2.65 s after Play plus a few frames, so the count of three seconds is not over
        // yet. The 0.5 s further down carry it past 3 s, and the match must have started by then.
        host->StepSeconds(2.3);
        EXPECT_EQ(Pokes("start"), 0u) << "the match waits for the count";
        // The count has been advancing at time scale 0, so it does not depend on scaled time.
        EXPECT_EQ(World().GetTime().timeScale, 0.0f);
        host->StepSeconds(0.5);
        EXPECT_EQ(Pokes("start"), 1u);
        host->StepSeconds(1.0);
        EXPECT_EQ(World().FindFirst<game::MatchCountdown>(), nullptr) << "the count removes itself after Go";
        // Still one: the start methods do not run again while the count shows its last word and
        // goes away.
        EXPECT_EQ(Pokes("start"), 1u);
        EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
    }
}

TEST_F(MatchStartFlowTest, FingerPutDownRightAfterPlayHoldsItsControlAtOnce) {
    Load({1080, 2340});
    Click("PlayButton");
    const engine::Vec2 seat = CentreOf("Seat");
    // In the frame after Play, while the rules panel is still fading out over the seat.
    Input().InjectPointerDown(3, seat.x, seat.y);
    host->Step();
    EXPECT_EQ(Pokes("press"), 1u);
    // Holding for many frames must not add presses; the press fires when the pointer goes down.
    host->StepSeconds(0.5);
    EXPECT_EQ(Pokes("press"), 1u) << "one press, held";
    Input().InjectPointerUp(3, seat.x, seat.y);
    host->Step();
}

TEST_F(MatchStartFlowTest, BackKeyPausesTheMatchAndContinueResumesIt) {
    Load({1920, 1080});
    Click("PlayButton");
    // Long enough for the count of three seconds and the climb of the time scale after it.
    host->StepSeconds(5.0);
    ASSERT_EQ(World().GetTime().timeScale, 1.0f);
    // Music level and match clock are noted before the pause, as the values to compare with during
    // and after it.
    const float music = MusicDecibels();
    const float clock = game::WinConditionManager::Instance->MatchTime();

    PressKey("Escape");
    EXPECT_EQ(World().GetTime().timeScale, 0.0f);
    EXPECT_TRUE(World().GetSystem<game::GamePause>().Paused());
    EXPECT_FLOAT_EQ(MusicDecibels(), music - game::GamePause::kMusicDuckDecibels);
    host->StepSeconds(3.0);
    // The tolerance covers the frames around the key press, in which the clock may still advance a
    // little.
    EXPECT_NEAR(game::WinConditionManager::Instance->MatchTime(), clock, 0.05f) << "the match stands still";

    Click("ContinueButton");
    // Resuming brings back the earlier scale of 1 at once and does not repeat the climb from 0.
    EXPECT_EQ(World().GetTime().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(MusicDecibels(), music);
    host->StepSeconds(1.0);
    EXPECT_GT(game::WinConditionManager::Instance->MatchTime(), clock + 0.9f);
}

TEST_F(MatchStartFlowTest, PauseDuringTheCountAndTheRampHoldsBothUntilContinue) {
    Load({1920, 1080});
    Click("PlayButton");
    host->StepSeconds(1.0);
    PressKey("Escape");
    // Together with the second before the pause this is twice the length of the count, so a count
    // that kept running would have started the match. Setting the time scale to 0 cannot hold it,
    // since it is 0 during the count anyway; the count must heed the pause itself.
    host->StepSeconds(5.0);
    EXPECT_EQ(Pokes("start"), 0u) << "the count waits while the game is paused";
    Click("ContinueButton");
    // 1.0 s before the pause and 2.5 s after it make 3.5 s, just past the end of the count.
    host->StepSeconds(2.5);
    EXPECT_EQ(Pokes("start"), 1u);

    host->StepSeconds(0.5);
    // Half a second later the time scale is still climbing. The two assertions make sure the
    // second pause really falls within the climb.
    const float rising = World().GetTime().timeScale;
    ASSERT_GT(rising, 0.0f);
    ASSERT_LT(rising, 1.0f);
    PressKey("Escape");
    host->StepSeconds(2.0);
    EXPECT_EQ(World().GetTime().timeScale, 0.0f) << "the ramp does not undo the pause";
    Click("ContinueButton");
    // The click itself takes two frames, in which the climb may go on, hence the wide tolerance.
    EXPECT_NEAR(World().GetTime().timeScale, rising, 0.1f) << "and goes on from where it was";
}

} // namespace
