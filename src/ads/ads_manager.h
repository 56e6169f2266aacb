#pragma once

// The one long-lived gateway to the two ad networks. It decides whether an interstitial may show now (ads on and
// the next-ad date reached), picks the network by preference and availability, keeps one primary interstitial and
// rewarded video loaded in advance, moves the next-ad date on after every ad, and keeps the ads on/off switch in
// the settings store. Rewarded videos run on request and hand their outcome to the caller's event lists.

#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "platform/ad_networks.h"
#include "platform/date_time.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

class AdsManager : public engine::Component {
public:
    /// Notification without arguments; subscribers are called in the order they subscribed.
    class OnAdsRemoved {
    public:
        /// Adds a subscriber; the id serves Unsubscribe.
        int Subscribe(std::function<void()> subscriber);
        /// Removes a subscriber; unknown ids are ignored.
        void Unsubscribe(int id);
        /// True when someone listens.
        bool HasSubscribers() const { return !subscribers_.empty(); }
        /// Calls every subscriber once.
        void Invoke() const;

    private:
        std::vector<std::pair<int, std::function<void()>>> subscribers_;
        int nextId_ = 1;
    };

    /// The single live scheduler, or null.
    static AdsManager* Instance;
    /// Called when ads are switched off.
    static OnAdsRemoved onAdsRemoved;

    double nextAdTimeFirst3Days = 3;
    double nextAdTimeNormal = 2;
    std::string primary_bannerID;
    std::string primary_bannerID_IOS;
    std::string primary_interstitialID;
    std::string primary_interstitialID_IOS;
    std::string primary_rewardedVideoID;
    std::string primary_rewardedVideoID_IOS;
    bool preferVideoNetworkInterstitials = true;
    std::string videoNetworkPlacementID = "video";
    std::string videoNetworkRewardedPlacementID = "rewardedVideo";
    /// Device hash that gets test ads; scene data sets it like the ids.
    std::string testDeviceID = "5A1F3C9E0B7D42E6A8C1F05D93B7E2A4";
    platform::DateTime nextAdDate;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    bool AdsEnabled() const;
    bool NextAdDateReached();
    platform::DateTime GetSavedNextAdDate();
    void SetNextAdDate(double minutes);
    void RemoveAdsForMinutes(double minutes);
    void RemoveAdsForHours(double hours);
    void RemoveAds();

    bool CanShowPrimaryInterstitial() const;
    bool CanShowVideoNetworkAds(const std::string& placementID) const;
    bool CanShowRewardedVideoNetworkAds() const;
    bool CanShowRewardedPrimaryAds() const;
    void LoadNewPrimaryInterstitial();
    void LoadNewPrimaryRewardedVideo();

    bool ShowInterstitial();
    void HandleInterstitialShown();
    bool ShowPrimaryBanner(platform::AdPosition bannerPosition);
    bool HidePrimaryBanner();

    void ShowRewardBasedVideoAnyNetwork(const engine::EventList& finishedEvents, const engine::EventList& skippedEvents,
                                        const engine::EventList& canceledEvents);
    void ShowRewardedVideoNetworkAds(const engine::EventList& finishedEvents, const engine::EventList& skippedEvents,
                                     const engine::EventList& canceledEvents);
    void ShowRewardedPrimaryVideo(const engine::EventList& finishedEvents, const engine::EventList& skippedEvents,
                                  const engine::EventList& canceledEvents);
    void HandleShowResult(platform::ShowResult result);
    void HandleRewardBasedVideoRewarded(const platform::AdReward& reward);

    /// True while a full-screen ad covers the game.
    bool AdOnScreen() const;

private:
    static constexpr const char* kAdsKey = "Ads";
    static constexpr const char* kAdStartupKey = "AdStartup";
    static constexpr const char* kAdStartingDayKey = "AdStartingDay";

    void ApplyFirstDaysRule(platform::DateTime now);
    void KeepAdsOffAfterLostSettings();
    platform::AdRequest InterstitialRequest() const;
    platform::AdRequest BannerAndRewardedRequest() const;
    void KeepRewardedLists(const engine::EventList& finished, const engine::EventList& skipped,
                           const engine::EventList& canceled);

    std::unique_ptr<platform::BannerView> bannerView;
    std::unique_ptr<platform::InterstitialAd> interstitial;
    // Copies, not references: the caller's object may be gone (a scene load) before the network reports.
    engine::EventList eventsOnRewardedVideoFinished;
    engine::EventList eventsOnRewardedVideoSkipped;
    engine::EventList eventsOnRewardedVideoCanceled;
    std::string nextAdDateKey = "PREF_NextAdDate";
    // The networks the reward listener was added to, so that it is only removed from those.
    platform::AdNetworks* rewardListenerNetworks_ = nullptr;
    int rewardListenerId_ = 0;
    bool isInstance_ = false;
};

} // namespace game
