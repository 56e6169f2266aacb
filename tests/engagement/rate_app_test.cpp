/*
 * Follows the rating prompt over many simulated runs of the app. Each run loads the scene into the
 * same host, while the fake settings live as long as the fixture, so counters and answers carry
 * over just as stored preferences would. RateAppPanelManager makes its check shortly after the
 * start, the panel's buttons store the answer, and the next run shows its effect. The last test
 * covers RateAppCounterCanvas and RateAppButtonDelayed, which count scene starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engagement/rate_app_button_delayed.h"
#include "engagement/rate_app_counter_canvas.h"
#include "engagement/rate_app_panel_manager.h"
#include "engagement/rate_app_related_button.h"
#include "engagement/store_website_manager.h"
#include "engagement_fixture.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"

namespace {

// The managers sit on their own root; the panel is tagged and slides through its fly-in.
const char* kRateScene = R"({"objects": [
  {"name": "Managers", "components": [{"type": "RateAppPanelManager"}, {"type": "StoreWebsiteManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "RatePanel", "tag": "RateAppPanel", "rect": {"sizeDelta": [800, 400]},
     "components": [{"type": "MenuPanelFlyIn", "positionT": 1, "startPosition": "Right", "targetPosition": "Right"},
                    {"type": "RateAppRelatedButton"}]}]}]})";

class RateAppTest : public engagement_test::EngagementTest {
protected:
    // One run of the app: a fresh world loads the scene and waits past the automatic check.
    bool PanelShownInOneRun() {
        // The static instances outlive a scene. Left set, they would make the managers of the next
        // run take themselves for duplicates and remove themselves, and no check would happen.
        game::RateAppPanelManager::Instance = nullptr;
        game::StoreWebsiteManager::Instance = nullptr;
        if (!Load(kRateScene)) {
            return false;
        }
        host->StepSeconds(1.5);
        // The panel rests off to the right and slides towards x = 0, so a position below 1 means
        // it has arrived. A failed load also returns false, but Load has already recorded a test
        // failure by then.
        return PanelX() < 1.0f;
    }

    float PanelX() {
        return World().FindWithTag("RateAppPanel")->GetComponent<engine::RectTransform>()->anchoredPosition.x;
    }

    int Stored(const char* key) { return fakes.settings.GetInt(key, 0); }

    game::RateAppRelatedButton* Buttons() { return World().FindFirst<game::RateAppRelatedButton>(); }
};

TEST_F(RateAppTest, FirstShowingOnTheFifteenthRunAndAgainFifteenChecksAfterLater) {
    // Every run adds one to the counter before comparing, so runs 1 to 14 stay quiet and the 15th
    // reaches the threshold.
    for (int run = 1; run < 15; ++run) {
        ASSERT_FALSE(PanelShownInOneRun()) << "run " << run;
    }
    EXPECT_TRUE(PanelShownInOneRun());
    EXPECT_EQ(Stored(game::RateAppKeys::Counter), 15);

    // Unanswered, it shows again at every later check.
    EXPECT_TRUE(PanelShownInOneRun());

    // Answering and sliding out are separate calls. The answer alone resets the counter to 0,
    // which is why another 14 quiet runs follow.
    Buttons()->RateLaterButtonClick();
    Buttons()->MovePanelOut();
    EXPECT_EQ(Stored(game::RateAppKeys::Counter), 0);
    EXPECT_EQ(Stored(game::RateAppKeys::Later), 1);
    for (int run = 1; run < 15; ++run) {
        ASSERT_FALSE(PanelShownInOneRun()) << "run " << run << " after later";
    }
    EXPECT_TRUE(PanelShownInOneRun());
}

TEST_F(RateAppTest, AnswersAndStoredStatesDecideTheNextCheck) {
    struct Case {
        const char* what;
        int counter, later, rated, never, goodTime;
        bool shown;
        int counterAfter;
        int goodTimeAfter;
    };
    // The good-time flag shows the panel at any count and is used up by that, going from 1 to 0. A
    // rating or a "never" ends the check before anything is touched: the counter stays at 40 and
    // the flag at 1. A later value other than 0 or 1 disables only the threshold, so 99 becomes
    // 100 without a panel.
    const Case cases[] = {
        {"fresh install", 0, 0, 0, 0, 0, false, 1, 0},
        {"good time on the first run", 0, 0, 0, 0, 1, true, 1, 0},
        {"rated: nothing changes", 40, 0, 1, 0, 1, false, 40, 1},
        {"never: nothing changes", 40, 0, 0, 1, 1, false, 40, 1},
        {"unknown later value counts but never triggers", 99, 7, 0, 0, 0, false, 100, 0},
        {"unknown later value still obeys the good time", 99, 7, 0, 0, 1, true, 100, 0},
        {"fourteenth check", 13, 0, 0, 0, 0, false, 14, 0},
        {"fifteenth check", 14, 0, 0, 0, 0, true, 15, 0},
        {"later threshold", 14, 1, 0, 0, 0, true, 15, 0},
    };
    for (const Case& c : cases) {
        // Clears what the previous row's run stored, so that no row depends on the order of the
        // table.
        fakes.settings.DeleteAll();
        fakes.settings.SetInt(game::RateAppKeys::Counter, c.counter);
        fakes.settings.SetInt(game::RateAppKeys::Later, c.later);
        fakes.settings.SetInt(game::RateAppKeys::WasRated, c.rated);
        fakes.settings.SetInt(game::RateAppKeys::Never, c.never);
        fakes.settings.SetInt(game::RateAppKeys::GoodTimeNow, c.goodTime);
        EXPECT_EQ(PanelShownInOneRun(), c.shown) << c.what;
        EXPECT_EQ(Stored(game::RateAppKeys::Counter), c.counterAfter) << c.what;
        EXPECT_EQ(Stored(game::RateAppKeys::GoodTimeNow), c.goodTimeAfter) << c.what;
    }
}

TEST_F(RateAppTest, RateAnswerOpensTheStorePageAndStopsTheChecks) {
    // The space, slashes and question mark must arrive encoded as %20, %2F and %3F, while the dots
    // stay as they are.
    fakes.appInfo.SetPackageIdentifier("com.example.party games/../x?y");
    // The flag brings the panel up on the first run, sparing the fifteen runs.
    fakes.settings.SetInt(game::RateAppKeys::GoodTimeNow, 1);
    ASSERT_TRUE(PanelShownInOneRun());
    Buttons()->RateAppButtonClick();
    Buttons()->ShowStoreWebsite();
    Buttons()->MovePanelOut();
    host->StepSeconds(1.5);
    EXPECT_GT(PanelX(), 1.0f);
    ASSERT_EQ(fakes.urlOpener.Opened().size(), 1u);
    EXPECT_EQ(fakes.urlOpener.Opened()[0],
              "https://play.google.com/store/apps/details?id=com.example.party%20games%2F..%2Fx%3Fy");
    EXPECT_TRUE(log.Contains("Rate App: " + fakes.urlOpener.Opened()[0]));
    EXPECT_EQ(Stored(game::RateAppKeys::WasRated), 1);
    EXPECT_EQ(Stored(game::RateAppKeys::AlreadyRated), 1);

    // Even a fresh good-time flag must not bring the panel back once the app has been rated.
    fakes.settings.SetInt(game::RateAppKeys::GoodTimeNow, 1);
    EXPECT_FALSE(PanelShownInOneRun());

    // Without a live manager the buttons do nothing.
    game::RateAppPanelManager::Instance = nullptr;
    game::StoreWebsiteManager::Instance = nullptr;
    Buttons()->RateNeverButtonClick();
    Buttons()->ShowStoreWebsite();
    EXPECT_EQ(Stored(game::RateAppKeys::Never), 0);
    EXPECT_EQ(fakes.urlOpener.Opened().size(), 1u);
}

TEST_F(RateAppTest, SecondManagerRemovesItselfAndKeepsTheFirst) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "First", "components": [{"type": "RateAppPanelManager"}]},
      {"name": "Second", "components": [{"type": "RateAppPanelManager"}]}]})"));
    host->Step(2);
    EXPECT_NE(World().FindByName("First"), nullptr);
    EXPECT_EQ(World().FindByName("Second"), nullptr);
    host->StepSeconds(1);
    // With two managers at work the single start would have counted twice.
    EXPECT_EQ(Stored(game::RateAppKeys::Counter), 1);
}

TEST_F(RateAppTest, CounterCanvasAndDelayedButtonCountSceneStarts) {
    const char* scene = R"({"objects": [
      {"name": "Counter", "components": [{"type": "RateAppCounterCanvas", "panelToActivate": "#panel"}]},
      {"name": "Panel", "id": "panel", "active": false},
      {"name": "DelayedButton", "components": [{"type": "RateAppButtonDelayed"}]}]})";
    // "Never" plays no part for the canvas; only an earlier rating stops it.
    fakes.settings.SetInt(game::RateAppKeys::Never, 1);
    // Each load is one scene start. The panel appears from the 4th start and the delayed button
    // from the 10th, and both stay available afterwards.
    for (int start = 1; start <= 10; ++start) {
        ASSERT_TRUE(Load(scene));
        host->Step(1);
        EXPECT_EQ(World().FindByName("Panel") != nullptr, start >= 4) << "start " << start;
        EXPECT_EQ(World().FindByName("DelayedButton") != nullptr, start >= 10) << "start " << start;
    }
    // The eleventh start comes after the rating: the panel stays hidden and the counter remains at
    // 10, so a rated app is no longer counted.
    World().FindAll<game::RateAppCounterCanvas>(true)[0]->SetAppWasRatedTrue();
    ASSERT_TRUE(Load(scene));
    host->Step(1);
    EXPECT_EQ(World().FindByName("Panel"), nullptr);
    EXPECT_EQ(Stored(game::RateAppKeys::Counter), 10);
}

} // namespace
