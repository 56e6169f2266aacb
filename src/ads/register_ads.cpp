/*
 * Tells the engine's registry about the ad components, so that scene data can name them, set their
 * fields and call their operations. The strings are the names the data uses and the member
 * pointers are what they lead to, so renaming a C++ member leaves existing data valid as long as
 * its string stays. Members left out here, such as nextAdDate or SetNewVideoRewardEvent, are
 * reached from code alone.
 */
#include "ads/register_ads.h"

#include "ads/ads_manager.h"
#include "ads/ads_rewarded_video_button.h"
#include "ads/banner_ad_manager.h"
#include "ads/disable_button_if_ads_disabled.h"
#include "ads/disable_button_if_not_ios.h"
#include "ads/disable_if_not_android.h"
#include "ads/disable_object_if_ios.h"
#include "ads/remove_ads_script.h"
#include "ads/restore_ads.h"
#include "ads/show_ad_between_matches.h"
#include "ads/show_ad_on_start.h"
#include "ads/show_ad_test_button.h"
#include "ads/simulated_ad_screen.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace game {

void RegisterAds(engine::Registry& registry) {
    // Gives the enumerators their names in data: "TopLeft" becomes AdPosition::TopLeft.
    // BannerAdManager's bannerPosition is of this type, and a new position needs its own pair here
    // before data can use it.
    registry.Enum<platform::AdPosition>("AdPosition", {{"Top", platform::AdPosition::Top},
                                                       {"Bottom", platform::AdPosition::Bottom},
                                                       {"TopLeft", platform::AdPosition::TopLeft},
                                                       {"TopRight", platform::AdPosition::TopRight},
                                                       {"BottomLeft", platform::AdPosition::BottomLeft},
                                                       {"BottomRight", platform::AdPosition::BottomRight},
                                                       {"Center", platform::AdPosition::Center}});

    // The fields hold the ad ids and timings, and a field the data leaves out keeps its
    // initializer from the class, such as 2 minutes for nextAdTimeNormal. This is the one
    // component here with an execution order of its own; the others reach it through
    // AdsManager::Instance, several of them as early as OnStart.
    registry.Component<AdsManager>("AdsManager")
        .Field("nextAdTimeFirst3Days", &AdsManager::nextAdTimeFirst3Days)
        .Field("nextAdTimeNormal", &AdsManager::nextAdTimeNormal)
        .Field("primary_bannerID", &AdsManager::primary_bannerID)
        .Field("primary_bannerID_IOS", &AdsManager::primary_bannerID_IOS)
        .Field("primary_interstitialID", &AdsManager::primary_interstitialID)
        .Field("primary_interstitialID_IOS", &AdsManager::primary_interstitialID_IOS)
        .Field("primary_rewardedVideoID", &AdsManager::primary_rewardedVideoID)
        .Field("primary_rewardedVideoID_IOS", &AdsManager::primary_rewardedVideoID_IOS)
        .Field("preferVideoNetworkInterstitials", &AdsManager::preferVideoNetworkInterstitials)
        .Field("videoNetworkPlacementID", &AdsManager::videoNetworkPlacementID)
        .Field("videoNetworkRewardedPlacementID", &AdsManager::videoNetworkRewardedPlacementID)
        .Field("testDeviceID", &AdsManager::testDeviceID)
        .Operation("HandleInterstitialShown", &AdsManager::HandleInterstitialShown)
        .Operation("LoadNewPrimaryInterstitial", &AdsManager::LoadNewPrimaryInterstitial)
        .Operation("LoadNewPrimaryRewardedVideo", &AdsManager::LoadNewPrimaryRewardedVideo)
        .Operation("RemoveAds", &AdsManager::RemoveAds)
        .ExecutionOrder(-200);

    // showBanner starts as false, so a component left at its defaults takes a banner down and does
    // not show one.
    registry.Component<BannerAdManager>("BannerAdManager")
        .Field("showBanner", &BannerAdManager::showBanner)
        .Field("bannerPosition", &BannerAdManager::bannerPosition)
        .Field("debugText", &BannerAdManager::debugText);

    // PlayVideo hands videoFailedEvents to the scheduler as its list for canceled videos.
    registry.Component<AdsRewardedVideoButton>("AdsRewardedVideoButton")
        .Field("videoCompletedEvents", &AdsRewardedVideoButton::videoCompletedEvents)
        .Field("videoSkippedEvents", &AdsRewardedVideoButton::videoSkippedEvents)
        .Field("videoFailedEvents", &AdsRewardedVideoButton::videoFailedEvents)
        .Operation("PlayVideo", &AdsRewardedVideoButton::PlayVideo);

    // The same method also serves as the onAdsRemoved subscriber, so data and code share one way
    // to hide the object.
    registry.Component<DisableButtonIfAdsDisabled>("DisableButtonIfAdsDisabled")
        .Operation("HandleAdsRemoved", &DisableButtonIfAdsDisabled::HandleAdsRemoved);
    // RemoveAdsForHours takes a whole number of hours as its argument; RemoveAdsNow takes none.
    registry.Component<RemoveAdsScript>("RemoveAdsScript")
        .Operation("RemoveAdsNow", &RemoveAdsScript::RemoveAdsNow)
        .Operation("RemoveAdsForHours", &RemoveAdsScript::RemoveAdsForHours);
    registry.Component<RestoreAds>("RestoreAds").Operation("RestoreAdsNow", &RestoreAds::RestoreAdsNow);
    // Has no fields or operations: its presence in a scene is enough, because all its work is in
    // OnStart.
    registry.Component<ShowAdOnStart>("ShowAdOnStart");
    registry.Component<ShowAdTestButton>("ShowAdTestButton").Operation("ShowAd", &ShowAdTestButton::ShowAd);
    // The three platform checks likewise act from OnStart alone and have nothing to set.
    registry.Component<DisableButtonIfNotIOS>("DisableButtonIfNotIOS");
    registry.Component<DisableObjectIfIOS>("DisableObjectIfIOS");
    registry.Component<DisableIfNotAndroid>("DisableIfNotAndroid");
    // LoadLevelAfterAd needs the scene name as its argument, while RestartAfterAd takes the active
    // scene's name itself.
    registry.Component<ShowAdBetweenMatches>("ShowAdBetweenMatches")
        .Operation("RestartAfterAd", &ShowAdBetweenMatches::RestartAfterAd)
        .Operation("LoadLevelAfterAd", &ShowAdBetweenMatches::LoadLevelAfterAd);

    // The four card lists belong together by index: entry 2 of each describes the same card. The
    // number of titles sets how many cards there are, so keep the other lists at that length.
    registry.Component<SimulatedAdScreen>("SimulatedAdScreen")
        .Field("fullScreenPanel", &SimulatedAdScreen::fullScreenPanel)
        .Field("cardBackground", &SimulatedAdScreen::cardBackground)
        .Field("cardPicture", &SimulatedAdScreen::cardPicture)
        .Field("cardTitle", &SimulatedAdScreen::cardTitle)
        .Field("cardTagline", &SimulatedAdScreen::cardTagline)
        .Field("kindLabel", &SimulatedAdScreen::kindLabel)
        .Field("countdownText", &SimulatedAdScreen::countdownText)
        .Field("progressBar", &SimulatedAdScreen::progressBar)
        .Field("closeButton", &SimulatedAdScreen::closeButton)
        .Field("closeLabel", &SimulatedAdScreen::closeLabel)
        .Field("banner", &SimulatedAdScreen::banner)
        .Field("bannerPicture", &SimulatedAdScreen::bannerPicture)
        .Field("bannerTitle", &SimulatedAdScreen::bannerTitle)
        .Field("bannerHeight", &SimulatedAdScreen::bannerHeight)
        .Field("cardTitles", &SimulatedAdScreen::cardTitles)
        .Field("cardTaglines", &SimulatedAdScreen::cardTaglines)
        .Field("cardSprites", &SimulatedAdScreen::cardSprites)
        .Field("cardColors", &SimulatedAdScreen::cardColors)
        .Operation("CloseAd", &SimulatedAdScreen::CloseAd);
}

} // namespace game
