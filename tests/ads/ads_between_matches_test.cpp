/*
 * Checks the way out of a finished match: ShowAdBetweenMatches either opens an interstitial and
 * changes scene once it closes, or changes scene at once when no ad may be shown. The fixture
 * loads a game scene with the app managers, and the tests move the clock, the ad switch and the
 * score to reach each branch. The last test covers the ad screen's banner, which gives way to
 * player controls.
 */
#include "ads_fixture.h"

#include "ads/show_ad_between_matches.h"
#include "core/score_manager.h"
#include "engine/scene/time.h"

namespace adstest {

namespace {

// A game scene with the app managers (and so the scheduler and the ad screen) and a way out after the match.
const std::string kGame = R"({"prefab": "prefabs/core/app_managers.json"},
    {"name": "GameOver", "components": [{"type": "LoadLevel"}, {"type": "ShowAdBetweenMatches"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}]})";

} // namespace

class AdsBetweenMatchesTest : public AdsFixture {
protected:
    void SetUp() override {
        // Registered by name only, so that the way out has a real scene to load; its name then
        // tells whether the change took place.
        World().Loader().AddInlineScene("Next", R"({"objects": [{"name": "NextRoot"}]})");
        LoadObjects(kGame, "Game");
    }
    // Looked up on every call, because a restart or scene change replaces the component and a kept
    // reference would dangle.
    game::ShowAdBetweenMatches& WayOut() { return *World().FindFirst<game::ShowAdBetweenMatches>(); }
};

TEST_F(AdsBetweenMatchesTest, InterstitialFirstWithTheGameHeldThenTheNextScene) {
    // Half speed, not 1, so that restoring the earlier scale can be told from resetting it to the
    // default.
    World().GetTime().timeScale = 0.5f;
    WayOut().LoadLevelAfterAd("Next");
    ASSERT_TRUE(fakes.ads.FullScreenAdOpen());
    host->Step(5);
    EXPECT_EQ(World().GetTime().timeScale, 0.0f) << "the game is held while the ad is up";
    EXPECT_TRUE(game::SimulatedAdScreen::Instance->Showing());
    // A second request while the ad is open must not queue another load; the single LoadLevel
    // event counted at the end proves it.
    WayOut().LoadLevelAfterAd("Next");
    host->StepSeconds(10.0);
    EXPECT_EQ(World().ActiveSceneName(), "Game") << "the scene waits for the ad";

    game::SimulatedAdScreen::Instance->CloseAd();
    host->Step(2);
    EXPECT_EQ(World().ActiveSceneName(), "Next");
    EXPECT_EQ(World().GetTime().timeScale, 0.5f) << "time runs as before";
    EXPECT_EQ(fakes.analytics.Count("LoadLevel"), 1u);
}

TEST_F(AdsBetweenMatchesTest, NoAdWhenNotDueOrSwitchedOff) {
    // Moves the next ad to 12:10 while the clock stands at 12:00, so ads are on but not due.
    Ads().RemoveAdsForMinutes(10);
    WayOut().RestartAfterAd();
    EXPECT_FALSE(fakes.ads.FullScreenAdOpen());
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "Game") << "restarted at once";

    Ads().RemoveAds();
    // At 13:00 the 12:10 date has passed, so only the switch can still hold the ad back.
    fakes.clock.AdvanceMinutes(60);
    World().FindFirst<game::ShowAdBetweenMatches>()->LoadLevelAfterAd("Next");
    EXPECT_FALSE(fakes.ads.FullScreenAdOpen());
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "Next");
}

TEST_F(AdsBetweenMatchesTest, NoAdWhileTheMatchIsStillOn) {
    LoadObjects(kGame + R"(, {"name": "Ledger", "components": [{"type": "AudioSource", "playOnAwake": false},
        {"type": "ScoreManager"}]}, {"name": "Judge", "components": [{"type": "WinConditionManager",
        "myWinCondition": "ScoreReached", "scoreToReach": 1}]})",
                "Match");
    WayOut().RestartAfterAd();
    EXPECT_FALSE(fakes.ads.FullScreenAdOpen()) << "a restart in mid-match gets no ad";
    host->Step();
    EXPECT_EQ(World().ActiveSceneName(), "Match");

    // The restart reloaded the scene through the host's step and not through LoadObjects, so the
    // start hooks have to be run here before the score is touched.
    World().RunPendingStarts();
    World().GetTime().timeScale = 1;
    // One point meets scoreToReach, and the second of frames that follows lets the match end
    // before the way out is asked again.
    game::ScoreManager::Instance->IncreasePlayerScore(0, 1);
    host->StepSeconds(1.0);
    WayOut().RestartAfterAd();
    EXPECT_TRUE(fakes.ads.FullScreenAdOpen()) << "the match is over";
}

TEST_F(AdsBetweenMatchesTest, BannerStepsAsideForSeatControls) {
    Ads().ShowPrimaryBanner(platform::AdPosition::Bottom);
    host->Step();
    EXPECT_TRUE(game::SimulatedAdScreen::Instance->BannerShown());

    // Anchors and pivot at y = 0 put the 300 by 200 seat flush with the bottom edge, where the
    // banner was asked for.
    LoadObjects(kGame + R"(, {"name": "SeatCanvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
        "children": [{"name": "Seat", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
        "sizeDelta": [300, 200]}, "components": [{"type": "Image"}, {"type": "UIPlayerControButton"}]}]})",
                "Seats");
    host->Step();
    EXPECT_FALSE(game::SimulatedAdScreen::Instance->BannerShown()) << "a seat sits at the bottom edge";
    Ads().ShowPrimaryBanner(platform::AdPosition::Top);
    host->Step();
    EXPECT_TRUE(game::SimulatedAdScreen::Instance->BannerShown()) << "the top edge is free";
}

} // namespace adstest
