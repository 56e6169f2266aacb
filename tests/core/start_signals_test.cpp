/*
 * Covers the signals that get a match going: the time scale that is frozen and released, the ready
 * and play buttons, and the lock on the player buttons. The tests call the components' methods
 * directly and watch the world's time scale, the probe journal and the interactable flags.
 */
#include "core/animation_manager.h"
#include "core/play_button.h"
#include "core/player_button_manager.h"
#include "core/ready_button.h"
#include "core/time_manager.h"
#include "engine/animation/animator.h"
#include "engine/ui/selectable.h"
#include "match_fixture.h"

namespace {

using coretest::MatchFixture;

class StartSignalTest : public MatchFixture {
protected:
    // Returns a reference into the current world, so tests can write the scale as well as read it.
    // It is fetched anew on each use because Load may replace what it refers to.
    float& Scale() { return World().GetTime().timeScale; }
};

TEST_F(StartSignalTest, TimeManagerFreezesOnStartAndRampsBackInRealTime) {
    // Start scale and the real seconds until exactly 1: (distance - 0.03) * 1.5 at the default rate.
    const std::pair<float, double> cases[] = {{0.0f, 1.455}, {0.5f, 0.705}, {2.0f, 1.455}};
    for (const auto& [start, seconds] : cases) {
        SCOPED_TRACE(start);
        Load(R"({"name": "Time", "components": [{"type": "TimeManager"}]})");
        EXPECT_EQ(Scale(), 0.0f);
        // Written after Load, since the manager's own start has just set the scale to 0.
        Scale() = start;
        World().FindFirst<game::TimeManager>()->GoToNormalTimeScale();
        double elapsed = 0;
        // Compares with exactly 1, so the ramp has to land on the value and not merely come near
        // it. The 5 second limit ends the loop if it never does.
        while (Scale() != 1.0f && elapsed < 5) {
            ASSERT_TRUE(start < 1 ? Scale() < 1 : Scale() > 1) << "never overshoots";
            host->Step();
            elapsed += host->FrameSeconds();
        }
        // From 0.5 the distance to 1 is 0.5, which gives (0.5 - 0.03) * 1.5 = 0.705 s. Starts at 0
        // and 2 are both 1 away and take 1.455 s. Two frames of slack absorb the rounding to whole
        // steps.
        EXPECT_NEAR(elapsed, seconds, 2.0 * host->FrameSeconds());
    }

    Load(
        R"({"name": "Time", "components": [{"type": "TimeManager", "timeNeededToAdapt": 0, "startTimeScale": 0.25}]})");
    EXPECT_EQ(Scale(), 0.25f);
    World().FindFirst<game::TimeManager>()->GoToNormalTimeScale();
    EXPECT_EQ(Scale(), 1.0f) << "no ramp time means at once";
    World().FindFirst<game::TimeManager>()->StopTime();
    EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(StartSignalTest, ReadyButtonWorksOnceAndPlayButtonRunsTheJudgesStartList) {
    Load(MatchScene(R"("startGameMethods": [{"target": "Probe", "component": "Probe", "call": "Poke"}])", "",
                    R"(,{"name": "Probe", "components": [{"type": "Probe", "label": "start"}]},
                       {"name": "Ready", "components": [{"type": "ReadyButton"}]},
                       {"name": "Play", "components": [{"type": "PlayButton"}]})"));
    auto* ready = World().FindFirst<game::ReadyButton>();
    Scale() = 0;
    ready->SetReady();
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(ready->GetObject().ActiveSelf());
    // Freezes time again so that a second SetReady with any effect would be visible as a scale of
    // 1.
    Scale() = 0;
    ready->SetReady();
    EXPECT_EQ(Scale(), 0.0f) << "a second call does nothing";

    World().FindFirst<game::PlayButton>()->StartGameViaConditionManager();
    EXPECT_EQ(test::JournalOf("start.poke").size(), 1u);
}

TEST_F(StartSignalTest, PlayerButtonsAreLockedUntilTheMatchStarts) {
    Load(R"({"name": "Buttons", "components": [{"type": "PlayerButtonManager", "playerButtons": ["A", "B"]}]},
            {"name": "A", "components": [{"type": "Button"}]}, {"name": "B", "components": [{"type": "Button"}]})");
    auto* manager = World().FindFirst<game::PlayerButtonManager>();
    // Read straight after Load, without a step, so the lock has to be in place as soon as the
    // scene is up.
    for (const auto& button : manager->playerButtons) {
        EXPECT_FALSE(button->interactable);
    }
    manager->StartGame();
    for (const auto& button : manager->playerButtons) {
        EXPECT_TRUE(button->interactable);
    }
}

} // namespace
