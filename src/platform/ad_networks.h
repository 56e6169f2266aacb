#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// What the primary network is asked to fill: keywords, test devices and the child-directed flag.
struct AdRequest {
    /// Words that describe the app, in the order they were added.
    std::vector<std::string> keywords;
    /// Device hashes that get test ads.
    std::vector<std::string> testDevices;
    /// Ask for ads fit for children.
    bool childDirected = false;
};

/// Builds an AdRequest step by step, as the primary network's SDK does.
class AdRequestBuilder {
public:
    /// Adds one keyword.
    AdRequestBuilder& AddKeyword(std::string keyword);
    /// Marks a device as a test device.
    AdRequestBuilder& AddTestDevice(std::string deviceId);
    /// Sets the child-directed treatment.
    AdRequestBuilder& TagForChildDirectedTreatment(bool on);
    /// The request built so far.
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

/// Where the primary network places a banner on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// The banner sizes the primary network offers; Banner is the standard 320 x 50 strip.
enum class AdSize { Banner, SmartBanner };

/// A banner of the primary network: load fills it, show and hide switch it, destroy removes it for good.
class BannerView {
public:
    virtual ~BannerView() = default;
    /// Asks the network for an ad; the banner appears once one arrives, if it is shown.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Lets the banner appear (once loaded).
    virtual void Show() = 0;
    /// Takes the banner off the screen.
    virtual void Hide() = 0;
    /// Removes the banner; every later call does nothing.
    virtual void Destroy() = 0;
};

/// One interstitial of the primary network: loaded once, shown once.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    /// True once an ad arrived and was not shown yet.
    virtual bool IsLoaded() const = 0;
    /// Asks the network for an ad.
    virtual void LoadAd(const AdRequest& request) = 0;
    /// Shows the loaded ad full screen; does nothing when none is loaded.
    virtual void Show() = 0;
};

/// The reward the primary network reports when a rewarded video was watched.
struct AdReward {
    std::string type = "reward";
    double amount = 1.0;
};

/// The primary network's single rewarded-video object.
class RewardedVideoAd {
public:
    using RewardListener = std::function<void(const AdReward&)>;

    virtual ~RewardedVideoAd() = default;
    /// True once a video arrived and was not shown yet.
    virtual bool IsLoaded() const = 0;
    /// Asks the network for a video of an ad unit.
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    /// Plays the loaded video full screen; does nothing when none is loaded.
    virtual void Show() = 0;
    /// Subscribes to the earned-reward notification; returns an id for RemoveRewardListener.
    virtual int AddRewardListener(RewardListener listener) = 0;
    /// Unsubscribes; unknown ids are ignored.
    virtual void RemoveRewardListener(int id) = 0;
};

/// The primary network: banners, interstitials and rewarded videos addressed by ad-unit ids.
class PrimaryAdNetwork {
public:
    virtual ~PrimaryAdNetwork() = default;
    /// A new banner for an ad unit, of a size at a position; not loaded or shown.
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    /// A new interstitial for an ad unit; not loaded.
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    /// The one rewarded-video object of the network.
    virtual RewardedVideoAd& RewardedVideo() = 0;
};

/// How a video of the video network ended.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

/// The video network: full-screen videos addressed by placement ids.
class VideoAdNetwork {
public:
    using ResultCallback = std::function<void(ShowResult)>;

    virtual ~VideoAdNetwork() = default;
    /// True when a video of the placement can be shown now.
    virtual bool IsReady(const std::string& placementId) const = 0;
    /// Shows a placement; result (when given) hears how it ended, Failed at once when it cannot be shown.
    virtual void Show(const std::string& placementId, ResultCallback result = {}) = 0;
};

/// Both ad networks of the app.
class AdNetworks {
public:
    virtual ~AdNetworks() = default;
    /// The banner, interstitial and rewarded-video network.
    virtual PrimaryAdNetwork& Primary() = 0;
    /// The video network.
    virtual VideoAdNetwork& Video() = 0;
    /// True while a full-screen ad of either network covers the app.
    virtual bool FullScreenAdOpen() const = 0;
};

} // namespace platform
