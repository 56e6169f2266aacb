#include "core/score_manager.h"
#include "core/win_condition_manager.h"
#include "engine/host/headless_host.h"
#include "engine/ui/selectable.h"
#include "games/tap_race/increase_slider_value.h"
#include "games/tap_race/tap_race_bot.h"
#include "input/player_control_handler.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

namespace {

using game::IncreaseSliderValue;

// A ledger for two players, a judge with a target of 5, player 2's bar (owner from its handler) and the computer's
// bar (owner from its PlayerID) tapped by the computer.
constexpr const char* kScene = R"({"objects": [
    {"name": "Ledger", "components": [{"type": "ScoreManager", "allowBotIfOnlyOnePlayer": true}]},
    {"name": "Judge", "components": [{"type": "WinConditionManager", "myWinCondition": "ScoreReached",
                                      "scoreToReach": 5}]},
    {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Canvas"}], "children": [
       {"name": "Bar", "rect": {"sizeDelta": [50, 200]}, "components": [
         {"type": "Slider", "interactable": false, "wholeNumbers": true},
         {"type": "PlayerControlHandler", "myPlayerID": 1},
         {"type": "IncreaseSliderValue"}]},
       {"name": "BotBar", "rect": {"sizeDelta": [50, 200]}, "components": [
         {"type": "Slider", "interactable": false, "wholeNumbers": true},
         {"type": "PlayerID", "myID": 0},
         {"type": "IncreaseSliderValue"},
         {"type": "TapRace_Bot", "mySliderScript": "Canvas/BotBar"}]}]}
]})";

class TapRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterAllComponents(registry);
        fakes.settings.SetInt("PlayerCount", 2);
        ASSERT_TRUE(host.LoadSceneJson(kScene)) << log.Errors();
    }
    engine::Object& Find(const std::string& name) { return *host.GetWorld().FindByName(name); }
    engine::Slider& SliderOf(const std::string& name) { return *Find(name).GetComponent<engine::Slider>(); }
    IncreaseSliderValue& BarOf(const std::string& name) { return *Find(name).GetComponent<IncreaseSliderValue>(); }
    int Score(int id) { return game::ScoreManager::Instance->GetPlayerScore(id); }

    platform::ScopedFakeServices fakes;
    engine::Registry registry;
    engine::LogCapture log;
    engine::HeadlessHost host{registry};
};

TEST_F(TapRaceTest, BarIsFullAtTheTargetReadOnceAndEveryTapScoresEvenOnAFullBar) {
    Find("BotBar").GetComponent<game::TapRace_Bot>()->SetEnabled(false);
    host.Step(1);
    ASSERT_FLOAT_EQ(SliderOf("Bar").MaxValue(), 5.0f);
    // A later change of the target leaves the bar as it was.
    game::WinConditionManager::Instance->scoreToReach = 50;
    // The match ends at 5 (the judge latches), but the bar and the points keep counting taps.
    for (int tap = 1; tap <= 7; ++tap) {
        BarOf("Bar").IncreaseValue();
        EXPECT_FLOAT_EQ(SliderOf("Bar").Value(), static_cast<float>(std::min(tap, 5))) << "tap " << tap;
        EXPECT_EQ(Score(1), tap) << "tap " << tap;
    }
    EXPECT_FLOAT_EQ(SliderOf("Bar").MaxValue(), 5.0f);
    EXPECT_EQ(Score(0), 0);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(TapRaceTest, BarWithoutOwnerFillsButScoresForNobody) {
    Find("BotBar").GetComponent<game::TapRace_Bot>()->SetEnabled(false);
    host.Step(1);
    Find("Bar").GetComponent<game::PlayerControlHandler>()->myPlayerID = 7;
    BarOf("Bar").IncreaseValue();
    EXPECT_FLOAT_EQ(SliderOf("Bar").Value(), 1.0f);
    EXPECT_EQ(Score(0) + Score(1), 0);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

// The computer waits 0.2 to 0.5 s, then taps every 0.11 to 0.2 s: between 5 and 9 taps a second.
TEST_F(TapRaceTest, ComputerTapsAtItsRandomRhythmInScaledTime) {
    host.StepSeconds(0.15);
    EXPECT_EQ(Score(0), 0) << "no tap before the first wait and one gap are over";
    host.StepSeconds(0.6);
    EXPECT_GE(Score(0), 1) << "the first tap comes 0.31 to 0.7 s after the start";
    const int before = Score(0);
    host.StepSeconds(2.0);
    const int taps = Score(0) - before;
    EXPECT_GE(taps, 9);
    EXPECT_LE(taps, 19);
    EXPECT_EQ(Score(1), 0);

    // Time standing still stops the computer's finger.
    host.GetWorld().GetTime().timeScale = 0.0f;
    const int frozen = Score(0);
    host.StepSeconds(1.0);
    EXPECT_EQ(Score(0), frozen);
}

} // namespace
