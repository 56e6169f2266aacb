/*
 * Tests the ad scheduler against fake settings, clock and ad networks. Its state lives in stored
 * values, the ad switch, the first start day and the next ad date, which it reads as it is
 * created, so most tests prepare the store and clock first and load the scheduler afterwards.
 * Interstitials and banners obey the switch, and interstitials also the date, while rewarded
 * videos ignore both. Advancing the ad networks plays an ad on, whereas only the fake clock makes
 * the next one due.
 */
#include "ads_fixture.h"

#include "engine/scene/event_list.h"

#include <vector>

namespace adstest {

namespace {

// The first start was long enough ago (by day of month) that the normal gap applies.
void StoreStartLongAgo(platform::ScopedFakeServices& fakes) {
    // Call this before the scheduler is loaded, as the gap is chosen at creation. The day numbers
    // 1 and 20 lie 19 apart, well beyond the first days, which gives the 2-minute gap.
    fakes.settings.SetString("AdStartingDay",
                             fakes.clock.ToStoredText(*platform::DateTime::FromCivil(2023, 12, 1, 9, 0, 0)));
    fakes.clock.Set(*platform::DateTime::FromCivil(2024, 1, 20, 12, 0, 0));
}

// Lets the open ad run to its end and closes it, as a viewer who watches everything does.
void WatchAndClose(platform::SimulatedAdNetworks& ads) {
    // The close has to come after the advance: an ad closed early counts as skipped or earns
    // nothing.
    ads.Advance(60.0);
    ads.Close();
}

// Counts how often an event list is run. The listener captures this object's address, so a Counter
// must stay where it was built and not be copied or moved.
struct Counter {
    engine::EventList list;
    int runs = 0;
    Counter() {
        list.AddListener([this] { ++runs; });
    }
};

} // namespace

TEST_F(AdsFixture, FirstLaunchShowsAtOnceAndStoresTheStartDay) {
    LoadScheduler();
    // The fallback of -1 differs from both real values, so a missing key cannot pass for a stored
    // 0 or 1.
    EXPECT_EQ(fakes.settings.GetInt("Ads", -1), 1);
    EXPECT_EQ(fakes.settings.GetInt("AdStartup", -1), 1);
    EXPECT_TRUE(fakes.settings.HasKey("AdStartingDay"));
    EXPECT_EQ(Ads().nextAdTimeNormal, 3.0) << "the first day uses the first-days gap";
    EXPECT_FALSE(fakes.settings.HasKey("PREF_NextAdDate"));
    // This 12:02 exists in memory only. With no date stored the first ad counts as due at 12:00,
    // and showing it stores 12:03 from the first-days gap of 3.
    EXPECT_EQ(Ads().nextAdDate, fakes.clock.Now().AddMinutes(2)) << "filled when created";

    EXPECT_TRUE(Ads().ShowInterstitial());
    EXPECT_TRUE(fakes.ads.FullScreenAdOpen());
    EXPECT_TRUE(log.Contains("video network interstitial shown"));
    EXPECT_EQ(Ads().GetSavedNextAdDate(), fakes.clock.Now().AddMinutes(3));
}

TEST_F(AdsFixture, InterstitialGapsAfterAnAdAtNoon) {
    struct Case {
        bool firstDays;
        int minutesLater;
        bool shows;
    };
    // The boundary counts as reached: with the normal gap an ad at 12:00 blocks 12:01 and allows
    // 12:02; in the first days 12:02 is still blocked and 12:03 allowed.
    const std::vector<Case> cases = {
        {false, 1, false}, {false, 2, true}, {true, 1, false}, {true, 2, false}, {true, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firstDays ? "first days, " : "normal, ") + std::to_string(c.minutesLater) + " min");
        // Each case imitates a fresh launch: the store is emptied and the instance cleared, so the
        // scheduler loaded next takes over instead of giving way to an older one.
        fakes.settings.DeleteAll();
        game::AdsManager::Instance = nullptr;
        if (!c.firstDays) {
            StoreStartLongAgo(fakes);
        } else {
            // The normal cases left the clock at 20 January, so it is put back to noon on the 1st.
            fakes.clock.Set(At(2024, 1, 1, 12, 0));
        }
        LoadScheduler();
        ASSERT_TRUE(Ads().ShowInterstitial());
        WatchAndClose(fakes.ads);
        fakes.clock.AdvanceMinutes(c.minutesLater);
        EXPECT_EQ(Ads().ShowInterstitial(), c.shows);
        if (!c.shows) {
            EXPECT_TRUE(log.Contains("No ADS available. Try to show later"));
        }
        WatchAndClose(fakes.ads);
        // A scene load does not remove the scheduler, so it is destroyed by hand before the next
        // case.
        host->GetWorld().DestroyImmediate(Ads().GetObject());
        host->Step();
    }
}

TEST_F(AdsFixture, RemovingAdsForHoursIsNotShortenedByALaterAd) {
    StoreStartLongAgo(fakes);
    LoadScheduler();
    // Taken before the call, so the stored date can be compared exactly after the video has been
    // opened.
    const platform::DateTime later = fakes.clock.Now().AddHours(24);
    Ads().RemoveAdsForHours(24);
    EXPECT_FALSE(Ads().ShowInterstitial());
    Counter finished, skipped, canceled;
    Ads().ShowRewardBasedVideoAnyNetwork(finished.list, skipped.list, canceled.list);
    EXPECT_TRUE(fakes.ads.FullScreenAdOpen()) << "rewarded videos ignore the schedule";
    EXPECT_EQ(Ads().GetSavedNextAdDate(), later);
    // 24 * 60 = 1440 minutes land exactly on the stored date, which already counts as reached. The
    // video is closed next, leaving the screen free for the interstitial.
    fakes.clock.AdvanceMinutes(24 * 60);
    WatchAndClose(fakes.ads);
    EXPECT_TRUE(Ads().ShowInterstitial());
}

TEST_F(AdsFixture, RemoveAdsCallsEachSubscriberOnceAndRefusesBannersAndInterstitials) {
    LoadScheduler();
    Ads().RemoveAds();
    EXPECT_EQ(fakes.settings.GetInt("Ads", -1), 0) << "with no subscriber only the store changes";

    int first = 0;
    int second = 0;
    // The event is static and outlives this test, while the lambdas refer to local counters; both
    // are therefore unsubscribed before the counters go out of scope.
    const int a = game::AdsManager::onAdsRemoved.Subscribe([&] { ++first; });
    const int b = game::AdsManager::onAdsRemoved.Subscribe([&] { ++second; });
    // Ads are already off from the first call, yet subscribers are still told, once each.
    Ads().RemoveAds();
    game::AdsManager::onAdsRemoved.Unsubscribe(a);
    game::AdsManager::onAdsRemoved.Unsubscribe(b);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(log.Contains("Ads removed"));

    EXPECT_FALSE(Ads().AdsEnabled());
    EXPECT_FALSE(Ads().ShowPrimaryBanner(platform::AdPosition::Bottom));
    EXPECT_FALSE(Ads().ShowInterstitial());
    EXPECT_FALSE(fakes.ads.FullScreenAdOpen());
    Counter finished, skipped, canceled;
    Ads().ShowRewardedVideoNetworkAds(finished.list, skipped.list, canceled.list);
    WatchAndClose(fakes.ads);
    EXPECT_EQ(finished.runs, 1) << "rewarded videos still play with ads off";
}

TEST_F(AdsFixture, VideoNetworkOutcomesRunTheMatchingList) {
    struct Case {
        const char* name;
        platform::AdFillMode mode;
        double watchSeconds;
        int finished, skipped, canceled;
    };
    // The outcome depends on mode and watch time: 60 seconds reach the end, 3.5 seconds leave the
    // video unfinished when it is closed, and Fail breaks it off whatever the time.
    const std::vector<Case> cases = {{"watched", platform::AdFillMode::AlwaysFill, 60.0, 1, 0, 0},
                                     {"skipped", platform::AdFillMode::AlwaysFill, 3.5, 0, 1, 0},
                                     {"broke off", platform::AdFillMode::Fail, 60.0, 0, 0, 1}};
    LoadScheduler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.ads.SetMode(c.mode);
        // Time passes with no ad open, so that a video is ready again after the previous case.
        // Fail mode still reports one as ready; it breaks only while playing.
        fakes.ads.Advance(60.0);
        ASSERT_TRUE(Ads().CanShowRewardedVideoNetworkAds());
        Counter finished, skipped, canceled;
        Ads().ShowRewardedVideoNetworkAds(finished.list, skipped.list, canceled.list);
        fakes.ads.Advance(c.watchSeconds);
        fakes.ads.Close();
        EXPECT_FALSE(fakes.ads.FullScreenAdOpen());
        EXPECT_EQ(finished.runs, c.finished);
        EXPECT_EQ(skipped.runs, c.skipped);
        EXPECT_EQ(canceled.runs, c.canceled);
    }
}

TEST_F(AdsFixture, ConsecutivePrimaryRewardedVideosEachRunTheLatestFinishedListOnce) {
    LoadScheduler();
    Counter firstFinished, secondFinished, skipped, canceled;
    ASSERT_TRUE(Ads().CanShowRewardedPrimaryAds());
    Ads().ShowRewardedPrimaryVideo(firstFinished.list, skipped.list, canceled.list);
    WatchAndClose(fakes.ads);
    // The second show must replace the first finished list rather than join it, or firstFinished
    // would reach 2.
    Ads().ShowRewardedPrimaryVideo(secondFinished.list, skipped.list, canceled.list);
    WatchAndClose(fakes.ads);
    EXPECT_EQ(firstFinished.runs, 1);
    EXPECT_EQ(secondFinished.runs, 1);
    EXPECT_EQ(skipped.runs + canceled.runs, 0) << "the primary network reports only the reward";

    // A video closed before its end earns nothing.
    Counter third;
    Ads().ShowRewardedPrimaryVideo(third.list, skipped.list, canceled.list);
    fakes.ads.Advance(3.5);
    fakes.ads.Close();
    EXPECT_EQ(third.runs, 0);
}

TEST_F(AdsFixture, FirstDaysCompareDayOfMonthNumbers) {
    struct Case {
        int startMonth, startDay, month, day;
        double gap;
    };
    // The rule is the day number today minus the start day, with months ignored: above 3 gives the
    // 2-minute gap, otherwise 3 minutes. From the 10th, the 13th gives 3 (gap 3) and the 14th
    // gives 4 (gap 2). 1 February gives 1 - 10 = -9, and so gap 3 again; from 28 January even 27
    // February gives -1 and gap 3.
    const std::vector<Case> cases = {{1, 10, 1, 13, 3}, {1, 10, 1, 14, 2}, {1, 10, 2, 1, 3},
                                     {1, 10, 2, 14, 2}, {1, 28, 2, 2, 3},  {1, 28, 2, 27, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startDay) + "." + std::to_string(c.startMonth) + " -> " + std::to_string(c.day) +
                     "." + std::to_string(c.month));
        fakes.settings.DeleteAll();
        game::AdsManager::Instance = nullptr;
        // Stored after the wipe and before the load, since the scheduler reads the day once at
        // creation and would write its own if it found none.
        fakes.settings.SetString("AdStartingDay", fakes.clock.ToStoredText(At(2024, c.startMonth, c.startDay, 8, 0)));
        fakes.clock.Set(At(2024, c.month, c.day, 12, 0));
        LoadScheduler();
        EXPECT_EQ(Ads().nextAdTimeNormal, c.gap);
        EXPECT_EQ(fakes.settings.GetString("AdStartingDay"),
                  fakes.clock.ToStoredText(At(2024, c.startMonth, c.startDay, 8, 0)))
            << "never rewritten";
        host->GetWorld().DestroyImmediate(Ads().GetObject());
        host->Step();
    }
}

TEST_F(AdsFixture, StoredNextAdDateRoundTripsAndDamageCountsAsReached) {
    StoreStartLongAgo(fakes);
    LoadScheduler();
    // Stores 12:05 as text. The later request for one minute would mean 12:01, so the stored date
    // stays.
    Ads().SetNextAdDate(5);
    const platform::BinaryDateResult read = fakes.clock.ParseStoredText(fakes.settings.GetString("PREF_NextAdDate"));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.value, fakes.clock.Now().AddMinutes(5));
    EXPECT_LT(std::stoll(fakes.settings.GetString("PREF_NextAdDate")), 0) << "local kind sets the top bit";
    Ads().SetNextAdDate(1);
    EXPECT_EQ(Ads().GetSavedNextAdDate(), fakes.clock.Now().AddMinutes(5)) << "never moves earlier";

    // Reading has to be strict: trailing letters, as in 12abc, spoil the number, and the long run
    // of nines does not fit into 64 bits.
    for (const char* damaged : {"garbage", "", "12abc", "99999999999999999999999"}) {
        SCOPED_TRACE(damaged);
        fakes.settings.SetString("PREF_NextAdDate", damaged);
        // Cleared on each pass so that the warning has to come from this value and not from the
        // one before.
        log.Clear();
        EXPECT_TRUE(Ads().NextAdDateReached());
        EXPECT_TRUE(log.ContainsSubstring("is damaged"));
    }
    // An integer under a key that is read as text. The interstitial still shows, and its new date
    // replaces the integer with readable text.
    fakes.settings.SetInt("PREF_NextAdDate", 7);
    EXPECT_TRUE(Ads().ShowInterstitial()) << "a value of the wrong type counts as reached too";
    EXPECT_TRUE(fakes.clock.ParseStoredText(fakes.settings.GetString("PREF_NextAdDate")).ok) << "written anew";
}

TEST_F(AdsFixture, DamagedStartDayStartsTheFirstDaysAgain) {
    // A readable start day is kept as it is; an unreadable one is replaced by today, so the gap is
    // 3 as on a first launch.
    fakes.settings.SetString("AdStartingDay", "not a date");
    LoadScheduler();
    EXPECT_EQ(Ads().nextAdTimeNormal, 3.0);
    EXPECT_TRUE(fakes.clock.ParseStoredText(fakes.settings.GetString("AdStartingDay")).ok);
}

TEST_F(AdsFixture, AdsStayOffWhenTheSettingsAreLost) {
    LoadScheduler();
    Ads().RemoveAds();
    // The removal is recorded a second time outside the settings, and this copy is what survives
    // the wipe below.
    EXPECT_TRUE(fakes.adFree.AdsRemoved());

    // A damaged settings file is replaced by an empty store; the app starts again.
    host.reset();
    // The host goes first, taking the old scheduler with it, so the new one starts from an empty
    // store as after a relaunch.
    fakes.settings.DeleteAll();
    host = std::make_unique<engine::HeadlessHost>(registry);
    LoadScheduler();
    EXPECT_FALSE(Ads().AdsEnabled());
    // The new scheduler writes the switch back from the surviving record, so later reads of the
    // setting agree with it.
    EXPECT_EQ(fakes.settings.GetInt("Ads", -1), 0);
    EXPECT_TRUE(log.ContainsSubstring("Ads stay off"));
    EXPECT_FALSE(Ads().ShowInterstitial());
}

TEST_F(AdsFixture, RequestsCarryChildDirectedFlagTestDeviceAndKeywords) {
    // The extra field starts with a comma because it is appended behind the last id in the
    // component's JSON.
    LoadScheduler(R"(, "testDeviceID": "00112233445566778899AABBCCDDEEFF")");
    ASSERT_GE(fakes.ads.Requests().size(), 2u);
    // The scheduler sends its requests as it is created, interstitial first and rewarded video
    // second, so the indexes depend on that order.
    const platform::AdRequest& interstitial = fakes.ads.Requests()[0];
    const platform::AdRequest& rewarded = fakes.ads.Requests()[1];
    EXPECT_EQ(interstitial.keywords, (std::vector<std::string>{"Game", "Games"}));
    EXPECT_EQ(rewarded.keywords.size(), 12u);
    EXPECT_EQ(rewarded.keywords.back(), "Taxi");
    for (const platform::AdRequest* request : {&interstitial, &rewarded}) {
        EXPECT_TRUE(request->childDirected);
        EXPECT_EQ(request->testDevices, (std::vector<std::string>{"00112233445566778899AABBCCDDEEFF"}));
    }
}

TEST_F(AdsFixture, BannersReplaceEachOtherAndHideOnRequest) {
    LoadScheduler();
    // Hiding with no banner up still reports success, so callers need not track whether one is
    // shown.
    EXPECT_TRUE(Ads().HidePrimaryBanner()) << "nothing shown yet";
    EXPECT_TRUE(Ads().ShowPrimaryBanner(platform::AdPosition::Bottom));
    EXPECT_TRUE(Ads().ShowPrimaryBanner(platform::AdPosition::Top));
    ASSERT_EQ(fakes.ads.VisibleBanners().size(), 1u);
    EXPECT_EQ(fakes.ads.VisibleBanners()[0].position, platform::AdPosition::Top);
    EXPECT_TRUE(Ads().HidePrimaryBanner());
    EXPECT_TRUE(fakes.ads.VisibleBanners().empty());
}

TEST_F(AdsFixture, OnlyTheFirstSchedulerLives) {
    LoadScheduler();
    game::AdsManager* first = &Ads();
    LoadScheduler();
    // The step lets the surplus scheduler from the second load disappear before the count; the
    // first instance must remain the very same object.
    host->Step();
    EXPECT_EQ(game::AdsManager::Instance, first);
    EXPECT_EQ(World().FindAll<game::AdsManager>().size(), 1u);
}

} // namespace adstest
