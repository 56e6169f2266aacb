/*
 * Decides when interstitials, banners and rewarded videos may appear, and sends each request to
 * one of two ad networks, a primary one and a video one. An on/off switch and a next-ad date, both
 * kept in the settings store, gate interstitials; banners check the switch alone and rewarded
 * videos check neither. Showing an interstitial or a rewarded video moves the date forward through
 * SetNextAdDate. Rewarded results come back through callbacks, which run the event lists stored
 * just before the show. OnCreate must claim the role of the one lasting instance before OnStart
 * and OnDestroy do any work.
 */
#include "ads/ads_manager.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "platform/services.h"

#include <algorithm>
#include <optional>

namespace game {

AdsManager* AdsManager::Instance = nullptr;
AdsManager::OnAdsRemoved AdsManager::onAdsRemoved;

namespace {

constexpr const char* kBannerAndRewardedKeywords[] = {"Game",       "Games",     "Kids",         "Children",
                                                      "Platformer", "Cute",      "Singleplayer", "Apps",
                                                      "Arcade",     "Adventure", "Mobile",       "Taxi"};

platform::DateTime Now() {
    return platform::GetClock().Now();
}

// A stored date that cannot be read counts as absent; the caller then goes on as if none were stored.
std::optional<platform::DateTime> ReadStoredDate(const std::string& key) {
    if (!platform::Settings().HasKey(key)) {
        return std::nullopt;
    }
    const std::string text = platform::Settings().GetString(key);
    const platform::BinaryDateResult decoded = platform::GetClock().ParseStoredText(text);
    if (!decoded.ok) {
        engine::Log::Info("Stored date \"" + key + "\" is damaged (" + decoded.error + "); it counts as reached");
        return std::nullopt;
    }
    return decoded.value;
}

} // namespace

// Ids count up and are not reused after Unsubscribe, so an old id cannot remove somebody else's
// subscription.
int AdsManager::OnAdsRemoved::Subscribe(std::function<void()> subscriber) {
    const int id = nextId_++;
    subscribers_.emplace_back(id, std::move(subscriber));
    return id;
}

// An id that is unknown or already removed matches no entry and changes nothing.
void AdsManager::OnAdsRemoved::Unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const auto& entry) { return entry.first == id; });
}

void AdsManager::OnAdsRemoved::Invoke() const {
    // Copied: a subscriber may unsubscribe (its object switching off) while it is called.
    const auto subscribers = subscribers_;
    // Subscribers run in the order they subscribed. Because the loop walks the copy, one that is
    // removed during this round is still called in it, and one added during it waits for the next
    // Invoke.
    for (const auto& [id, subscriber] : subscribers) {
        if (subscriber) {
            subscriber();
        }
    }
}

// The first manager becomes the instance and outlives scene loads; a later one destroys its own
// object. That duplicate returns before isInstance_ is set, which is how OnStart and OnDestroy
// know to leave the shared state alone.
void AdsManager::OnCreate() {
    if (Instance != nullptr && Instance != this) {
        GetWorld().Destroy(GetObject());
        return;
    }
    Instance = this;
    isInstance_ = true;
    GetWorld().DontDestroyOnLoad(GetObject());
    nextAdDate = Now().AddMinutes(2);
    // Called for its side effect: a readable stored date overwrites the two-minute default set
    // above, while without one the default stays in nextAdDate.
    GetSavedNextAdDate();
}

void AdsManager::OnStart() {
    if (!isInstance_) {
        return;
    }
    platform::SettingsStore& settings = platform::Settings();
    // Runs before the default is written. With the switch missing but the ads-off record set,
    // GetInt falls back to 1, so 0 is stored; HasKey is then true, the default of 1 is not
    // written, and the startup key below is left untouched.
    KeepAdsOffAfterLostSettings();
    if (!settings.HasKey(kAdsKey)) {
        settings.SetInt(kAdsKey, 1);
    }
    if (settings.GetInt(kAdsKey, 1) == 1) {
        settings.SetInt(kAdStartupKey, 1);
    }
    ApplyFirstDaysRule(Now());

    platform::PrimaryAdNetwork& primary = platform::GetAdNetworks().Primary();
    interstitial = primary.CreateInterstitial(primary_interstitialID);
    bannerView = primary.CreateBanner(primary_bannerID, platform::AdSize::Banner, platform::AdPosition::Top);
    LoadNewPrimaryInterstitial();
    LoadNewPrimaryRewardedVideo();
}

void AdsManager::OnDestroy() {
    if (!isInstance_) {
        return;
    }
    // The stored pointer is only compared until it proves to be the current networks object. If
    // the networks were replaced since the listener was added, the old object may be gone and must
    // not be dereferenced.
    if (rewardListenerNetworks_ != nullptr && rewardListenerNetworks_ == &platform::GetAdNetworks()) {
        rewardListenerNetworks_->Primary().RewardedVideo().RemoveRewardListener(rewardListenerId_);
    }
    rewardListenerNetworks_ = nullptr;
    if (bannerView != nullptr) {
        bannerView->Destroy();
    }
    if (Instance == this) {
        Instance = nullptr;
    }
}

// A settings store that was lost (damaged and replaced, or deleted) must not switch ads back on for a player who
// turned them off: the separate ads-off record puts the switch back.
void AdsManager::KeepAdsOffAfterLostSettings() {
    platform::SettingsStore& settings = platform::Settings();
    if (platform::GetAdFreeRecord().AdsRemoved() && settings.GetInt(kAdsKey, 1) != 0) {
        engine::Log::Info("Ads stay off: they were switched off before the settings were lost");
        settings.SetInt(kAdsKey, 0);
    }
}

// Puts nextAdTimeFirst3Days in place of the normal gap. With a start on the 10th, the 13th gives 3
// and still switches, while the 14th gives 4 and keeps the normal gap. A missing or unreadable
// start date makes today the new start day.
void AdsManager::ApplyFirstDaysRule(platform::DateTime now) {
    if (const std::optional<platform::DateTime> start = ReadStoredDate(kAdStartingDayKey)) {
        // Day-of-month numbers, not elapsed days: a start late in a month keeps the first-days gap on early days of
        // every later month.
        if (now.Day() - start->Day() <= 3) {
            nextAdTimeNormal = nextAdTimeFirst3Days;
        }
        return;
    }
    platform::Settings().SetString(kAdStartingDayKey, platform::GetClock().ToStoredText(now));
    nextAdTimeNormal = nextAdTimeFirst3Days;
}

// A missing switch reads as 0 here, unlike the default of 1 in OnStart, so ads count as off until
// OnStart has written the setting.
bool AdsManager::AdsEnabled() const {
    return platform::Settings().GetInt(kAdsKey, 0) == 1;
}

bool AdsManager::NextAdDateReached() {
    // Read before now: with no stored date the saved date is a reading of the clock, and it must not come out
    // later than the now it is compared with.
    const platform::DateTime stored = GetSavedNextAdDate();
    const platform::DateTime now = Now();
    engine::Log::Info("current time: " + now.ToString() + ", next ad date: " + stored.ToString());
    return stored <= now;
}

// Returns the stored date and also refreshes nextAdDate from it. Without a readable date it
// returns the current time and leaves nextAdDate alone, so NextAdDateReached then answers true.
platform::DateTime AdsManager::GetSavedNextAdDate() {
    if (const std::optional<platform::DateTime> stored = ReadStoredDate(nextAdDateKey)) {
        nextAdDate = *stored;
        return *stored;
    }
    return Now();
}

// Only ever moves the date later. At 12:00 a gap of 2 minutes gives 12:02, which is dropped if
// 12:30 is already stored, so a short gap after an ad cannot cut down a longer ad-free period.
// Zero or negative minutes store nothing.
void AdsManager::SetNextAdDate(double minutes) {
    const platform::DateTime next = Now().AddMinutes(minutes);
    if (next > GetSavedNextAdDate()) {
        nextAdDate = next;
        platform::Settings().SetString(nextAdDateKey, platform::GetClock().ToStoredText(next));
    }
}

void AdsManager::RemoveAdsForMinutes(double minutes) {
    SetNextAdDate(minutes);
}

void AdsManager::RemoveAdsForHours(double hours) {
    SetNextAdDate(hours * 60.0);
}

// Both the switch and the separate record are written before the subscribers run, so a subscriber
// that asks AdsEnabled already gets false.
void AdsManager::RemoveAds() {
    platform::Settings().SetInt(kAdsKey, 0);
    platform::GetAdFreeRecord().SetAdsRemoved(true);
    engine::Log::Info("Ads removed");
    if (onAdsRemoved.HasSubscribers()) {
        onAdsRemoved.Invoke();
    }
}

bool AdsManager::CanShowPrimaryInterstitial() const {
    return interstitial != nullptr && interstitial->IsLoaded();
}

bool AdsManager::CanShowVideoNetworkAds(const std::string& placementID) const {
    return platform::GetAdNetworks().Video().IsReady(placementID);
}

bool AdsManager::CanShowRewardedVideoNetworkAds() const {
    return CanShowVideoNetworkAds(videoNetworkRewardedPlacementID);
}

bool AdsManager::CanShowRewardedPrimaryAds() const {
    return platform::GetAdNetworks().Primary().RewardedVideo().IsLoaded();
}

platform::AdRequest AdsManager::InterstitialRequest() const {
    return platform::AdRequestBuilder()
        .TagForChildDirectedTreatment(true)
        .AddTestDevice(testDeviceID)
        .AddKeyword("Game")
        .AddKeyword("Games")
        .Build();
}

platform::AdRequest AdsManager::BannerAndRewardedRequest() const {
    platform::AdRequestBuilder builder;
    builder.TagForChildDirectedTreatment(true).AddTestDevice(testDeviceID);
    for (const char* keyword : kBannerAndRewardedKeywords) {
        builder.AddKeyword(keyword);
    }
    return builder.Build();
}

// A loaded interstitial is kept for the next show. In every other case, a null pointer included, a
// new object is created and asked to load.
void AdsManager::LoadNewPrimaryInterstitial() {
    if (CanShowPrimaryInterstitial()) {
        return;
    }
    interstitial = platform::GetAdNetworks().Primary().CreateInterstitial(primary_interstitialID);
    interstitial->LoadAd(InterstitialRequest());
}

void AdsManager::LoadNewPrimaryRewardedVideo() {
    if (CanShowRewardedPrimaryAds()) {
        return;
    }
    platform::GetAdNetworks().Primary().RewardedVideo().LoadAd(BannerAndRewardedRequest(), primary_rewardedVideoID);
}

// Returns true only when a show call was made. The load request goes out before the gates are
// checked, so an ad can be got ready even while the date still blocks showing it.
bool AdsManager::ShowInterstitial() {
    engine::Log::Info("attempt to show Interstitial");
    LoadNewPrimaryInterstitial();
    if (!AdsEnabled() || !NextAdDateReached()) {
        engine::Log::Info("No ADS available. Try to show later");
        return false;
    }
    platform::VideoAdNetwork& video = platform::GetAdNetworks().Video();
    // The preference flag only decides which network is tried first. With it off, the primary
    // network goes first and the video network is still the fallback in the third branch.
    if (preferVideoNetworkInterstitials && video.IsReady(videoNetworkPlacementID)) {
        video.Show(videoNetworkPlacementID);
        engine::Log::Info("video network interstitial shown");
    } else if (CanShowPrimaryInterstitial()) {
        interstitial->Show();
    } else if (video.IsReady(videoNetworkPlacementID)) {
        video.Show(videoNetworkPlacementID);
    } else {
        engine::Log::Info("No ADS available. Try to show later");
        return false;
    }
    SetNextAdDate(nextAdTimeNormal);
    return true;
}

void AdsManager::HandleInterstitialShown() {
    SetNextAdDate(nextAdTimeNormal);
}

// The next-ad date is neither checked nor moved here. True means that loading and showing were
// requested, not that a banner has appeared.
bool AdsManager::ShowPrimaryBanner(platform::AdPosition bannerPosition) {
    engine::Log::Info("attempt to show Banner");
    if (!AdsEnabled()) {
        return false;
    }
    engine::Log::Info("showBanner...");
    // The banner of an earlier call is taken down first, so that repeated calls never stack banners on screen.
    if (bannerView != nullptr) {
        bannerView->Destroy();
    }
    bannerView =
        platform::GetAdNetworks().Primary().CreateBanner(primary_bannerID, platform::AdSize::Banner, bannerPosition);
    bannerView->LoadAd(BannerAndRewardedRequest());
    bannerView->Show();
    return true;
}

bool AdsManager::HidePrimaryBanner() {
    engine::Log::Info("hide Banner");
    if (bannerView == nullptr) {
        return true;
    }
    bannerView->Hide();
    bannerView->Destroy();
    // Clearing the pointer makes a repeated hide end at the null check above, and keeps
    // ShowPrimaryBanner and OnDestroy from destroying the same banner again.
    bannerView.reset();
    return true;
}

// The network callbacks read the lists from these members, so a new rewarded request replaces all
// three for any result still to come.
void AdsManager::KeepRewardedLists(const engine::EventList& finished, const engine::EventList& skipped,
                                   const engine::EventList& canceled) {
    eventsOnRewardedVideoFinished = finished;
    eventsOnRewardedVideoSkipped = skipped;
    eventsOnRewardedVideoCanceled = canceled;
}

void AdsManager::ShowRewardBasedVideoAnyNetwork(const engine::EventList& finishedEvents,
                                                const engine::EventList& skippedEvents,
                                                const engine::EventList& canceledEvents) {
    if (preferVideoNetworkInterstitials && CanShowRewardedVideoNetworkAds()) {
        ShowRewardedVideoNetworkAds(finishedEvents, skippedEvents, canceledEvents);
    } else if (CanShowRewardedPrimaryAds()) {
        ShowRewardedPrimaryVideo(finishedEvents, skippedEvents, canceledEvents);
    } else if (CanShowRewardedVideoNetworkAds()) {
        ShowRewardedVideoNetworkAds(finishedEvents, skippedEvents, canceledEvents);
    } else {
        return;
    }
    // The branch methods set the date themselves as well. Since the date only moves later, this
    // repeat adds at most the time that passed between the two calls.
    SetNextAdDate(nextAdTimeNormal);
}

void AdsManager::ShowRewardedVideoNetworkAds(const engine::EventList& finishedEvents,
                                             const engine::EventList& skippedEvents,
                                             const engine::EventList& canceledEvents) {
    // Stored before Show, so that a result delivered during that call already finds the lists of
    // this request.
    KeepRewardedLists(finishedEvents, skippedEvents, canceledEvents);
    // The callback holds a Ref and looks the manager up when the result arrives; if it is gone by
    // then, the result is dropped.
    engine::Ref<AdsManager> self = RefTo(this);
    platform::GetAdNetworks().Video().Show(videoNetworkRewardedPlacementID, [self](platform::ShowResult result) {
        if (AdsManager* manager = self.Get()) {
            manager->HandleShowResult(result);
        }
    });
    SetNextAdDate(nextAdTimeNormal);
}

// A failed show runs the canceled list, so callers handle both outcomes in one place.
void AdsManager::HandleShowResult(platform::ShowResult result) {
    switch (result) {
    case platform::ShowResult::Failed:
        eventsOnRewardedVideoCanceled.Invoke();
        break;
    case platform::ShowResult::Skipped:
        eventsOnRewardedVideoSkipped.Invoke();
        break;
    case platform::ShowResult::Finished:
        eventsOnRewardedVideoFinished.Invoke();
        break;
    }
}

void AdsManager::ShowRewardedPrimaryVideo(const engine::EventList& finishedEvents,
                                          const engine::EventList& skippedEvents,
                                          const engine::EventList& canceledEvents) {
    LoadNewPrimaryRewardedVideo();
    if (!CanShowRewardedPrimaryAds()) {
        return;
    }
    KeepRewardedLists(finishedEvents, skippedEvents, canceledEvents);
    platform::AdNetworks& networks = platform::GetAdNetworks();
    // One listener is added per networks object. Adding one on every show would run the finished
    // list several times for a single reward; a replaced networks object has no listener yet and
    // gets its own.
    if (rewardListenerNetworks_ != &networks) {
        engine::Ref<AdsManager> self = RefTo(this);
        rewardListenerId_ =
            networks.Primary().RewardedVideo().AddRewardListener([self](const platform::AdReward& reward) {
                if (AdsManager* manager = self.Get()) {
                    manager->HandleRewardBasedVideoRewarded(reward);
                }
            });
        rewardListenerNetworks_ = &networks;
    }
    networks.Primary().RewardedVideo().Show();
    SetNextAdDate(nextAdTimeNormal);
}

// The reward's contents are ignored: its arrival alone counts as a finished video, and what the
// player receives is up to the finished list.
void AdsManager::HandleRewardBasedVideoRewarded(const platform::AdReward&) {
    eventsOnRewardedVideoFinished.Invoke();
}

bool AdsManager::AdOnScreen() const {
    return platform::GetAdNetworks().FullScreenAdOpen();
}

} // namespace game
