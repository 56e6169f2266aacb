/*
 * Loads small JSON scenes into a test host, steps simulated time and checks what startup scripts,
 * panel slides, a timed notice and animator helpers have done. Tests share one order of work:
 * AddScene registers a scene by name, Load enters it, and Step or StepSeconds then drives its
 * components. Two subclasses supply a prepared scene, one for the notice and one for an 800 by 600
 * panel. The fake settings outlast a load, so a value written in one scene is still there in the
 * next.
 */
#include "menus_fixture.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/scene/time.h"
#include "menus/animator_control.h"
#include "menus/button_animation_control.h"
#include "menus/menu_panel_fly_in.h"

namespace {

using menustest::MenusFixture;
using Position = game::MenuPanelFlyIn::Position;

class StartupAndPanelsTest : public MenusFixture {};

// The first-start action starts the panel's slide in from the left.
const char* const kStartup = R"({"name": "Startup", "components": [{"type": "AppStartupScript", "eventsOnFirstStart": [
      {"target": "Canvas/Panel", "component": "MenuPanelFlyIn", "call": "MoveIn", "arg": "Left"}]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "Panel",
      "components": [{"type": "MenuPanelFlyIn", "startPosition": "Center", "targetPosition": "Center",
                      "positionT": 1}]}]})";

// The JSON sets the start position to Center and positionT to 1, so Left can come only from
// MoveIn, and finding Center and 1 after the return shows that it was not called again.
TEST_F(StartupAndPanelsTest, FirstStartActionsRunOncePerRun) {
    AddScene("Menu", kStartup);
    AddScene("Game", "");
    Load("Menu");
    // Checked before the first Step, so the event has to run while the scene loads; the script's
    // object is looked for after one frame.
    EXPECT_EQ(Find("Canvas/Panel")->GetComponent<game::MenuPanelFlyIn>()->startPosition, Position::Left);
    host->Step();
    EXPECT_EQ(Find("Startup"), nullptr) << "the script removes its object";

    Load("Game");
    Load("Menu");
    auto* panel = Find("Canvas/Panel")->GetComponent<game::MenuPanelFlyIn>();
    EXPECT_EQ(panel->startPosition, Position::Center) << "coming back runs nothing";
    EXPECT_FLOAT_EQ(panel->positionT, 1.0f);
}

// The scripts target different panels, so B staying at Center shows that the second one was
// skipped. The argument 3 is the number of Left, which kStartup passes by name.
TEST_F(StartupAndPanelsTest, OfTwoStartupScriptsOnlyTheFirstToStartActs) {
    AddScene("Menu", R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "A", "components": [{"type": "MenuPanelFlyIn", "positionT": 1}]},
        {"name": "B", "components": [{"type": "MenuPanelFlyIn", "positionT": 1}]}]},
      {"name": "First", "components": [{"type": "AppStartupScript", "eventsOnFirstStart": [
        {"target": "Canvas/A", "component": "MenuPanelFlyIn", "call": "MoveIn", "arg": 3}]}]},
      {"name": "Second", "components": [{"type": "AppStartupScript", "eventsOnFirstStart": [
        {"target": "Canvas/B", "component": "MenuPanelFlyIn", "call": "MoveIn", "arg": 3}]}]})");
    Load("Menu");
    EXPECT_EQ(Find("Canvas/A")->GetComponent<game::MenuPanelFlyIn>()->startPosition, Position::Left);
    EXPECT_EQ(Find("Canvas/B")->GetComponent<game::MenuPanelFlyIn>()->startPosition, Position::Center);
}

// TOPIC is a placeholder that LoadNotice swaps for the settings key under test.
const char* const kNotice = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Notice", "components": [{"type": "Animator", "controller": "animations/menus/notice_open_close.json"},
      {"type": "AnimationManager"}, {"type": "UpdateInfoPanel", "settingsUpdateString": "TOPIC"}],
     "children": [{"name": "Content", "children": [{"name": "Card"}]}]}]})";

class NoticeTest : public StartupAndPanelsTest {
protected:
    void LoadNotice(const std::string& topic) {
        std::string scene = kNotice;
        // The 5 is the length of the placeholder, not of the new topic, so a topic may have
        // another length.
        scene.replace(scene.find("TOPIC"), 5, topic);
        // Reusing the name Menu has to replace the scene registered before, or a second topic in
        // the same test would not be loaded.
        AddScene("Menu", scene);
        Load("Menu");
    }
    bool IsOpen() { return Find("Canvas/Notice")->GetComponent<engine::Animator>()->GetBool("isOpen"); }
};

// The delay is five seconds: 4.9 leaves the notice closed and 4.9 + 0.2 = 5.1 opens it. Opening
// stores 1 under the topic's own key, which keeps the second load shut and still lets another
// topic through.
TEST_F(NoticeTest, OpensAfterFiveSecondsOncePerTopic) {
    LoadNotice("Update_Topic");
    host->StepSeconds(4.9);
    EXPECT_FALSE(IsOpen());
    host->StepSeconds(0.2);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(fakes.settings.GetInt("Update_Topic"), 1);

    LoadNotice("Update_Topic");
    host->StepSeconds(6);
    EXPECT_FALSE(IsOpen()) << "a seen topic does not open again";

    LoadNotice("Update_Tanks");
    host->StepSeconds(5.1);
    EXPECT_TRUE(IsOpen()) << "a new topic opens although an earlier one was seen";
}

// The first scene has neither AnimationManager nor Animator, the second has the manager but no
// Animator. Six seconds is past the delay in both, so a stored 0 means that the end of the wait
// alone does not mark a topic as seen.
TEST_F(StartupAndPanelsTest, ANoticeThatCannotOpenStaysUnseen) {
    for (const char* components : {R"({"type": "UpdateInfoPanel", "settingsUpdateString": "Topic"})",
                                   R"({"type": "AnimationManager"},
                                      {"type": "UpdateInfoPanel", "settingsUpdateString": "Topic"})"}) {
        AddScene("Menu", std::string(R"({"name": "Notice", "components": [)") + components + "]}");
        Load("Menu");
        host->StepSeconds(6);
        EXPECT_EQ(fakes.settings.GetInt("Topic"), 0) << components;
    }
}

// The wait runs on scaled time: at a scale of 0, eight seconds of steps add nothing to it. Leaving
// for Game before the notice opens must not write the key, so the later visit starts a new wait
// and opens after 5.1 seconds.
TEST_F(NoticeTest, WaitsWhileTimeStandsAndCountsAsUnseenWhenLeftEarly) {
    // Set before the load so that no scaled time passes in the new scene.
    World().GetTime().timeScale = 0;
    LoadNotice("Update_Topic");
    host->StepSeconds(8);
    EXPECT_FALSE(IsOpen());
    AddScene("Game", "");
    Load("Game");
    EXPECT_EQ(fakes.settings.GetInt("Update_Topic"), 0);
    World().GetTime().timeScale = 1;
    LoadNotice("Update_Topic");
    host->StepSeconds(5.1);
    EXPECT_TRUE(IsOpen());
}

// PlayerCountManager must not read its count until the wipe is done; a read that came first would
// give 5 instead of 2.
TEST_F(StartupAndPanelsTest, DeleteSavedSettingsWipesTheStoreBeforeAnyStart) {
    fakes.settings.SetInt("PlayerCount", 5);
    fakes.settings.SetInt("EasyGamesPanel", 0);
    AddScene("Reset", R"({"name": "Wipe", "components": [{"type": "DeleteSavedSettings"}]},
                         {"name": "Managers", "components": [{"type": "PlayerCountManager"}]})");
    Load("Reset");
    // HasKey is asked because the stored value was 0, which a plain GetInt could not tell from a
    // missing key.
    EXPECT_FALSE(fakes.settings.HasKey("EasyGamesPanel"));
    EXPECT_EQ(game::PlayerCountManager::Instance->GetNumberOfPlayers(), 2) << "the count fell back to its default";
}

class FlyInTest : public StartupAndPanelsTest {
protected:
    // The extra text is inserted after the closed MenuPanelFlyIn entry, so it must begin with a
    // comma and hold further whole components, not fields of the fly-in itself.
    game::MenuPanelFlyIn& Panel(const std::string& extra = "") {
        AddScene("Menu", R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "rect": {"sizeDelta": [800, 600]}, "components": [{"type": "MenuPanelFlyIn"})" +
                             extra + "]}]}");
        Load("Menu");
        return *Find("Canvas/Panel")->GetComponent<game::MenuPanelFlyIn>();
    }
    engine::Vec2 At() { return Find("Canvas/Panel")->GetComponent<engine::RectTransform>()->anchoredPosition; }
};

// Up is positive y. A value outside the enum, here 9, falls back to the centre.
TEST_F(FlyInTest, EdgePositionsAreOnePanelSizeAway) {
    game::MenuPanelFlyIn& panel = Panel();
    EXPECT_EQ(panel.GetPosition(Position::Center), engine::Vec2(0, 0));
    EXPECT_EQ(panel.GetPosition(Position::Up), engine::Vec2(0, 600));
    EXPECT_EQ(panel.GetPosition(Position::Down), engine::Vec2(0, -600));
    EXPECT_EQ(panel.GetPosition(Position::Left), engine::Vec2(-800, 0));
    EXPECT_EQ(panel.GetPosition(Position::Right), engine::Vec2(800, 0));
    EXPECT_EQ(panel.GetPosition(static_cast<Position>(9)), engine::Vec2(0, 0));
}

// The smooth step is 3t² - 2t³: at t = 0.75 that is 1.6875 - 0.84375 = 0.84375, which leaves
// 0.15625 of the way from -800 to 0, so x is -125.
TEST_F(FlyInTest, ThreeQuartersOfAMoveInFromTheLeftEaseToTheSmoothStep) {
    game::MenuPanelFlyIn& panel = Panel(R"(, {"type": "Animator"})");
    // With animation off the step still places the panel but does not advance positionT, so the
    // result does not depend on the frame length.
    panel.doAnimate = false;
    panel.MoveIn(Position::Left);
    // Assigned after MoveIn so that the move cannot overwrite it.
    panel.positionT = 0.75f;
    host->Step();
    EXPECT_NEAR(At().x, -0.15625f * 800.0f, 1e-3);
    EXPECT_NEAR(At().y, 0.0f, 1e-4);
}

// At a speed of 1.5 the slide lasts 1 / 1.5 = 0.667 seconds: at 0.617 the panel is still above
// -600, and at 0.717 it has arrived. positionT may run past 1, while the position stops exactly at
// the edge.
TEST_F(FlyInTest, MoveOutClosesThePanelAtOnceAndArrivesAfterOneOverSpeed) {
    game::MenuPanelFlyIn& panel = Panel(R"(, {"type": "Animator", "controller":
        "animations/menus/notice_open_close.json"}, {"type": "AnimationManager", "isOpenOnStart": true})");
    auto* machine = Find("Canvas/Panel")->GetComponent<engine::Animator>();
    // Raised by hand so that the false read after MoveOut is a change made by that call, before a
    // frame has run.
    machine->SetBool("isOpen", true);
    panel.MoveOut(Position::Down);
    EXPECT_FALSE(machine->GetBool("isOpen"));
    host->StepSeconds(1.0 / 1.5 - 0.05);
    EXPECT_GT(At().y, -600.0f);
    host->StepSeconds(0.1);
    EXPECT_EQ(At(), engine::Vec2(0, -600));
    EXPECT_GE(panel.positionT, 1.0f);
}

// Here the fields go inside the still open MenuPanelFlyIn entry, unlike the extra text of Panel().
// MoveIn(4) means Right, so the panel stands at x = 800 and, with positionT held at 0, two seconds
// bring it no nearer to the centre.
TEST_F(FlyInTest, WithoutSpeedOrAnimationAMoveOnlyJumpsToItsStartEdge) {
    for (const char* fields : {R"(, "speed": 0)", R"(, "doAnimate": false)"}) {
        SCOPED_TRACE(fields);
        AddScene("Menu", std::string(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "rect": {"sizeDelta": [800, 600]}, "components": [{"type": "MenuPanelFlyIn")") +
                             fields + "}]}]}");
        Load("Menu");
        auto& panel = *Find("Canvas/Panel")->GetComponent<game::MenuPanelFlyIn>();
        panel.MoveIn(4);
        host->StepSeconds(2);
        EXPECT_EQ(At(), engine::Vec2(800, 0));
        EXPECT_FLOAT_EQ(panel.positionT, 0.0f);
    }
}

// No move is called: the panel's defaults already slide it from Center to Down. Three unscaled
// seconds would be enough for both the slide and the one-second wait, so finding neither done
// shows that both follow scaled time; 1.1 seconds at scale 1 then finish both.
TEST_F(FlyInTest, StoppedTimeStopsTheSlideAndTheAnimatorFreeze) {
    AddScene("Menu", R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "rect": {"sizeDelta": [800, 600]}, "components": [{"type": "MenuPanelFlyIn"},
          {"type": "Animator"}, {"type": "WaitAndDisableAnimator", "secondsToWait": 1}]}]})");
    World().GetTime().timeScale = 0;
    Load("Menu");
    host->StepSeconds(3);
    EXPECT_EQ(At(), engine::Vec2(0, 0));
    EXPECT_TRUE(Find("Canvas/Panel")->GetComponent<engine::Animator>()->Enabled());
    World().GetTime().timeScale = 1;
    host->StepSeconds(1.1);
    EXPECT_EQ(At(), engine::Vec2(0, -600));
    EXPECT_FALSE(Find("Canvas/Panel")->GetComponent<engine::Animator>()->Enabled());
}

// The scene's Animator names no controller, so the test gives it one. No transition reads isOpen,
// so the later calls change that flag without moving the machine out of Shown.
TEST_F(StartupAndPanelsTest, StateBehavioursAndAnimatorControlsSetTheOpenFlag) {
    AddScene("Menu", R"({"name": "Panel", "components": [{"type": "Animator"}, {"type": "AnimatorControl"},
        {"type": "ButtonAnimationControl"}]})");
    Load("Menu");
    engine::Object* panel = Find("Panel");
    auto* machine = panel->GetComponent<engine::Animator>();
    // Entering "Shown" clears "wanted" and raises "seen"; the machine then rests there.
    machine->SetController(engine::AnimatorController::Parse(R"({
        "parameters": {"isOpen": false, "wanted": false, "seen": false},
        "defaultState": "Idle",
        "states": [{"name": "Idle"}, {"name": "Shown", "behaviours": [
            {"type": "SetValueFalse", "parameterName": "wanted"}, {"type": "SetValueTrue", "parameterName": "seen"}]}],
        "transitions": [{"from": "Idle", "to": "Shown", "conditions": [{"param": "wanted", "value": true}]}]})",
                                                             "test"));
    // One frame with "wanted" still false lets the machine begin in Idle, so that raising the flag
    // is what causes the transition.
    host->Step();
    machine->SetBool("wanted", true);
    host->Step(2);
    EXPECT_EQ(machine->CurrentStateName(), "Shown");
    EXPECT_FALSE(machine->GetBool("wanted"));
    EXPECT_TRUE(machine->GetBool("seen"));

    // No frame runs between these calls and their checks, so the controls have to write the
    // Animator's parameter at once.
    panel->GetComponent<game::AnimatorControl>()->OpenAnimation();
    EXPECT_TRUE(machine->GetBool("isOpen"));
    panel->GetComponent<game::AnimatorControl>()->CloseAnimation();
    EXPECT_FALSE(machine->GetBool("isOpen"));
    panel->GetComponent<game::ButtonAnimationControl>()->SetAnimatorIsOpen(true);
    EXPECT_TRUE(machine->GetBool("isOpen"));
}

} // namespace
