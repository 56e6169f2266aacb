/*
 * Drives the ad-related scene components through small JSON scenes run on a headless host with
 * fake services. Each test loads its objects, which also runs their start hooks, then changes the
 * ad switch, the fill mode, the clock or the platform and checks which objects stay active or
 * which ad is open. The scheduler object outlives scene loads, so later scenes in a test can leave
 * it out and still use it.
 */
#include "ads_fixture.h"

#include "ads/ads_rewarded_video_button.h"
#include "ads/banner_ad_manager.h"
#include "ads/remove_ads_script.h"
#include "ads/restore_ads.h"
#include "ads/show_ad_test_button.h"
#include "engine/scene/event_list.h"
#include "engine/scene/time.h"
#include "engine/ui/selectable.h"

#include <vector>

namespace adstest {

namespace {

// A bare array item, without brackets, because LoadObjects wraps its argument in the objects
// array; further items are joined on with a comma.
const std::string kScheduler = R"({"name": "Ads", "components": [{"type": "AdsManager", "primary_bannerID": "b",
    "primary_interstitialID": "i", "primary_rewardedVideoID": "r"}]})";

// An ad-related button that hides once ads are off.
std::string HidingButton(const std::string& name) {
    // The name is pasted into the JSON unescaped, so it must not hold quotes or backslashes.
    return R"({"name": ")" + name + R"(", "components": [{"type": "Button"}, {"type": "DisableButtonIfAdsDisabled"}]})";
}

// Returns the first live object of that name. Destroyed ones are skipped because they can still be
// listed. The tests dereference the result directly, so the name has to exist in the loaded scene.
engine::Object* Named(engine::World& world, const std::string& name) {
    for (engine::Object* object : world.AllObjects()) {
        if (!object->IsDestroyed() && object->name == name) {
            return object;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(AdsFixture, AdButtonsHideInTheSameFrameAndInLaterScenes) {
    LoadObjects(kScheduler + "," + HidingButton("Video") + "," + HidingButton("NoAds") +
                R"(, {"name": "Remover", "components": [{"type": "RemoveAdsScript"}, {"type": "RestoreAds"}]})");
    EXPECT_TRUE(Named(World(), "Video")->ActiveSelf());
    Named(World(), "Remover")->GetComponent<game::RemoveAdsScript>()->RemoveAdsNow();
    // No frame is stepped between the removal and these checks, so the buttons have to hide within
    // the call itself.
    EXPECT_FALSE(Named(World(), "Video")->ActiveSelf());
    EXPECT_FALSE(Named(World(), "NoAds")->ActiveSelf());

    // Restored: banners and interstitials come back, but hidden buttons wait for their scene to load again.
    Named(World(), "Remover")->GetComponent<game::RestoreAds>()->RestoreAdsNow();
    EXPECT_TRUE(Ads().AdsEnabled());
    EXPECT_FALSE(fakes.adFree.AdsRemoved());
    EXPECT_TRUE(Ads().ShowPrimaryBanner(platform::AdPosition::Bottom));
    // Two seconds of frames show that a hidden button does not come back by itself later on.
    host->StepSeconds(2.0);
    EXPECT_FALSE(Named(World(), "Video")->ActiveSelf());

    // Ads go off before the scene is loaded, so the new button meets the switch in its start
    // hooks; again no step is needed.
    Ads().RemoveAds();
    LoadObjects(HidingButton("Later"), "Later");
    EXPECT_FALSE(Named(World(), "Later")->ActiveSelf()) << "hidden at its first check";
}

TEST_F(AdsFixture, RewardedButtonFollowsReadinessAndGrantsAtOnceWithAdsOff) {
    // Set before the scheduler exists, because it requests its ads as it is created and would
    // otherwise already hold a video.
    fakes.ads.SetMode(platform::AdFillMode::NeverFill);
    LoadObjects(kScheduler + R"(, {"name": "Reward", "components": [{"type": "Button"},
                {"type": "AdsRewardedVideoButton"}]})");
    auto* button = Named(World(), "Reward")->GetComponent<engine::Button>();
    auto* reward = Named(World(), "Reward")->GetComponent<game::AdsRewardedVideoButton>();
    int granted = 0;
    reward->videoCompletedEvents.AddListener([&] { ++granted; });
    host->Step();
    EXPECT_FALSE(button->interactable) << "no video anywhere";

    fakes.ads.SetMode(platform::AdFillMode::AlwaysFill);
    // Changing the mode alone gives the button nothing new: the networks need time to pass, and
    // the button then needs a frame to pick up the readiness.
    fakes.ads.Advance(1.0);
    host->Step();
    EXPECT_TRUE(button->interactable);

    Ads().RemoveAds();
    // With ads off the click itself pays out: granted goes from 0 to 1 and no video opens.
    button->onClick.Invoke();
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(fakes.ads.FullScreenAdOpen()) << "no video is played for the reward";

    // With ads on the video network goes first; the reward comes when the video ends.
    fakes.settings.SetInt("Ads", 1);
    button->onClick.Invoke();
    ASSERT_NE(fakes.ads.CurrentAd(), nullptr);
    EXPECT_EQ(fakes.ads.CurrentAd()->kind, platform::SimulatedAdKind::Video);
    // Sixty seconds take the video past its end, so closing it counts as watched and granted goes
    // from 1 to 2.
    fakes.ads.Advance(60.0);
    fakes.ads.Close();
    EXPECT_EQ(granted, 2);
}

TEST_F(AdsFixture, BannerManagerShowsRetriesAndTakesLeftoversDown) {
    LoadObjects(kScheduler);
    Ads().ShowPrimaryBanner(platform::AdPosition::Top);
    ASSERT_EQ(fakes.ads.VisibleBanners().size(), 1u);
    LoadObjects(R"({"name": "NoBanner", "components": [{"type": "BannerAdManager", "showBanner": false}]})", "Game");
    EXPECT_TRUE(fakes.ads.VisibleBanners().empty()) << "the menu's banner is gone in a scene without one";

    // Ads are off while the scene starts, so the banner's first try is refused and the retry timer
    // decides when it shows.
    fakes.settings.SetInt("Ads", 0);
    LoadObjects(R"({"name": "Banner", "components": [{"type": "BannerAdManager", "showBanner": true,
                "bannerPosition": "Bottom"}]})",
                "Menu");
    auto* banner = Named(World(), "Banner")->GetComponent<game::BannerAdManager>();
    EXPECT_FALSE(banner->HasShownBanner());
    fakes.settings.SetInt("Ads", 1);
    host->StepSeconds(4.0);
    EXPECT_FALSE(banner->HasShownBanner()) << "the next try comes after 5 seconds";
    // 4.0 + 1.5 = 5.5 seconds since the load, just past the 5-second retry.
    host->StepSeconds(1.5);
    EXPECT_TRUE(banner->HasShownBanner());
    ASSERT_EQ(fakes.ads.VisibleBanners().size(), 1u);
    EXPECT_EQ(fakes.ads.VisibleBanners()[0].position, platform::AdPosition::Bottom);
}

TEST_F(AdsFixture, PlatformFiltersKeepTheirObjectOnlyWhereTheyBelong) {
    struct Case {
        platform::RuntimePlatform platform;
        const char* component;
        bool stays;
    };
    // Each filter is expected to keep its object on one platform only: DisableObjectIfIOS and
    // DisableButtonIfNotIOS on iOS, DisableIfNotAndroid on Android. Go by this table rather than
    // by the component names.
    const std::vector<Case> cases = {
        {platform::RuntimePlatform::Android, "DisableObjectIfIOS", false},
        {platform::RuntimePlatform::Android, "DisableButtonIfNotIOS", false},
        {platform::RuntimePlatform::Android, "DisableIfNotAndroid", true},
        {platform::RuntimePlatform::IOS, "DisableObjectIfIOS", true},
        {platform::RuntimePlatform::IOS, "DisableButtonIfNotIOS", true},
        {platform::RuntimePlatform::IOS, "DisableIfNotAndroid", false},
        {platform::RuntimePlatform::Desktop, "DisableObjectIfIOS", false},
        {platform::RuntimePlatform::Desktop, "DisableIfNotAndroid", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // The platform has to be set before the load, since the filters decide in their start
        // hooks and the check follows without a step.
        fakes.appInfo.SetPlatform(c.platform);
        LoadObjects(R"({"name": "Filtered", "components": [{"type": ")" + std::string(c.component) + R"("}]})");
        EXPECT_EQ(Named(World(), "Filtered")->ActiveSelf(), c.stays);
    }
}

TEST_F(AdsFixture, ShowAdOnStartAndTestButtonAskForAnInterstitial) {
    // Ads() cannot be used in this part: it dereferences the scheduler instance, and there is none
    // yet.
    LoadObjects(R"({"name": "Alone", "components": [{"type": "ShowAdOnStart"}]})");
    EXPECT_FALSE(fakes.ads.FullScreenAdOpen()) << "without a scheduler nothing happens";
    LoadObjects(kScheduler + R"(, {"name": "OnStart", "components": [{"type": "ShowAdOnStart"}]})", "Menu");
    EXPECT_TRUE(fakes.ads.FullScreenAdOpen());
    fakes.ads.Advance(60.0);
    fakes.ads.Close();

    LoadObjects(R"({"name": "Test", "components": [{"type": "Button"}, {"type": "ShowAdTestButton"}]})", "Test");
    Named(World(), "Test")->GetComponent<game::ShowAdTestButton>()->ShowAd();
    EXPECT_FALSE(fakes.ads.FullScreenAdOpen()) << "the next ad is not due yet";
    // The ad shown at 12:00 on the first day set the next date to 12:03. Advancing the ad networks
    // leaves the clock alone, so these three minutes are what makes the next ad due.
    fakes.clock.AdvanceMinutes(3);
    Named(World(), "Test")->GetComponent<game::ShowAdTestButton>()->ShowAd();
    EXPECT_TRUE(fakes.ads.FullScreenAdOpen());
}

} // namespace adstest
