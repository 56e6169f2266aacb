/*
 * Checks that the core assets load, that the sandbox scene plays a whole match by itself, and that
 * the animated panel keeps its opening and closing delays. The tests read the animator's isOpen
 * flag as the panel's state, and they change the time scale to tell scaled delays from real ones.
 */
#include "core/animation_manager.h"
#include "core/win_text.h"
#include "engine/animation/animator.h"
#include "engine/host/asset_validator.h"
#include "match_fixture.h"

namespace {

using coretest::MatchFixture;

TEST_F(MatchFixture, CoreScenesAndPrefabsLoadCleanly) {
    std::string report;
    for (const std::string& problem : engine::ValidateAssets(registry, PARTY_ASSET_DIR)) {
        // The validator reports on the whole asset directory, so problems are filtered to the core
        // prefabs and the sandbox; others do not fail this test.
        if (problem.find("prefabs/core/") != std::string::npos || problem.find("MatchSandbox") != std::string::npos) {
            report += problem + "\n";
        }
    }
    EXPECT_TRUE(report.empty()) << report;
    EXPECT_NE(engine::AnimatorController::Load("animations/core/panel_open_close.json", PARTY_ASSET_DIR), nullptr)
        << log.Errors();
}

TEST_F(MatchFixture, SandboxDemoStartsTheMatchAndEndsItWithTwoWinnersOnTheOpenGameOverPanel) {
    fakes.settings.SetInt("PlayerCount", 4);
    // The host is built by hand because this scene is loaded by name from the assets, whereas Load
    // takes JSON. The player count must be stored before that.
    host = std::make_unique<engine::HeadlessHost>(registry);
    ASSERT_TRUE(host->LoadScene("MatchSandbox")) << log.Errors();
    engine::Object* rules = World().FindByName("RulesPanel");
    ASSERT_NE(rules, nullptr);
    host->Step(2);
    EXPECT_TRUE(rules->GetComponent<engine::Animator>()->GetBool("isOpen"));
    EXPECT_EQ(
        TextOf("Rules").text,
        "Try every ending of a match: add points, take lives, switch the condition. Score <color=#7EE8A0>5</color> "
        "to win.");
    // In these 2.2 seconds the demo has to close the rules panel and play the match to its end.
    host->StepSeconds(2.2);
    EXPECT_FALSE(rules->GetComponent<engine::Animator>()->GetBool("isOpen"));
    ASSERT_TRUE(Judge().GameEnded());
    engine::Object* panel = World().FindWithTag("GameOverPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetComponent<engine::Animator>()->GetBool("isOpen"));
    EXPECT_EQ(TextOf("Announcement").GetComponent<game::WinText>()->winTexts.size(), 2u);
    EXPECT_EQ(World().GetTime().timeScale, 0.0f) << "the sandbox stops time at the end";
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(MatchFixture, PanelOpensAndClosesAfterItsDelaysInScaledTime) {
    // Both delays count from the start, not one after the other: the panel opens at 1 s and closes
    // at 4 s. Were the close counted from the opening, it would come at 5 s.
    const std::string panel = R"({"name": "Panel", "components": [
        {"type": "Animator", "controller": "animations/core/panel_open_close.json"},
        {"type": "AnimationManager", "isOpenOnStart": true, "closeAfterStart": true, "waitingTimeOnStart": 1,
         "waitingTimeToClose": 4}]})";
    Load(panel);
    auto& animator = *World().FindFirst<engine::Animator>();
    host->StepSeconds(0.9);
    EXPECT_FALSE(animator.GetBool("isOpen"));
    host->StepSeconds(0.2);
    EXPECT_TRUE(animator.GetBool("isOpen"));
    World().GetTime().timeScale = 0;
    host->StepSeconds(5);
    EXPECT_TRUE(animator.GetBool("isOpen")) << "a stopped game holds the pending close";
    World().GetTime().timeScale = 1;
    // Scaled time is now 0.9 + 0.2 + 2.8 = 3.9 s; the five seconds spent at time scale 0 add
    // nothing. The next 0.2 s pass the 4 s mark.
    host->StepSeconds(2.8);
    EXPECT_TRUE(animator.GetBool("isOpen")) << "3.9 s of scaled time: the close, due at 4 s, waits";
    host->StepSeconds(0.2);
    EXPECT_FALSE(animator.GetBool("isOpen"));

    // This replaces the world, so the animator reference above is no longer valid and the
    // component is looked up again.
    Load(R"({"name": "Panel", "components": [
        {"type": "Animator", "controller": "animations/core/panel_open_close.json"},
        {"type": "AnimationManager", "isOpenOnStart": false, "closeAfterStart": true, "waitingTimeOnStart": 0}]})");
    host->Step(10);
    EXPECT_FALSE(World().FindFirst<engine::Animator>()->GetBool("isOpen"));
    // A panel that stayed closed at the start can still be opened by a call, here after 0.5 s.
    World().FindFirst<game::AnimationManager>()->OpenPanelAfterTime(0.5f);
    host->StepSeconds(0.6);
    EXPECT_TRUE(World().FindFirst<engine::Animator>()->GetBool("isOpen"));
}

} // namespace
