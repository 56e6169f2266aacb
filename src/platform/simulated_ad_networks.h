#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_networks.h"

namespace platform {

/// How the simulated networks answer: every request filled, none filled, or loads and playback failing.
enum class AdFillMode { AlwaysFill, NeverFill, Fail };

/// The mode named "fill", "nofill" or "fail" (any case); empty for anything else.
std::optional<AdFillMode> ParseAdFillMode(std::string_view name);
/// "fill", "nofill" or "fail".
std::string_view AdFillModeName(AdFillMode mode);

/// Timings of the simulated networks, in real seconds.
struct SimulatedAdOptions {
    AdFillMode mode = AdFillMode::AlwaysFill;
    double loadSeconds = 1.5; ///< From a load request (or a video shown) to the next ad being ready; 0: at once.
    double interstitialCloseSeconds = 3.0; ///< An interstitial offers its close button after this long.
    double videoSeconds = 6.0;             ///< Length of a video (rewarded or of the video network).
    double videoSkipSeconds = 3.0;         ///< A video offers its skip button after this long.
    double failAfterSeconds = 1.0;         ///< In Fail mode a video breaks off after this long.
};

/// What a simulated full-screen ad is.
enum class SimulatedAdKind { Interstitial, RewardedVideo, Video };

/// The full-screen ad the simulated networks show now; the app draws it.
struct SimulatedFullScreenAd {
    SimulatedAdKind kind = SimulatedAdKind::Interstitial;
    std::string unit;          ///< Ad-unit id or placement id.
    double elapsed = 0.0;      ///< Real seconds since it opened.
    double length = 0.0;       ///< Length of a video; 0 for an interstitial.
    double closableAfter = 0;  ///< From this time on the close (or skip) button shows.
    int card = 0;              ///< Which house card it shows (counts up with every ad).
    bool rewardEarned = false; ///< A rewarded video ran to its end.
    bool failing = false;      ///< The playback breaks off (Fail mode).
};

/// A banner the simulated primary network has on screen.
struct SimulatedBanner {
    AdPosition position = AdPosition::Top;
    AdSize size = AdSize::Banner;
    int card = 0;
};

/// Both ad networks simulated on the desktop: loads answer after a short delay as the mode says, and a shown ad is
/// described by CurrentAd() for the app to draw until the viewer closes it. Advance() moves its clock.
class SimulatedAdNetworks : public AdNetworks {
public:
    explicit SimulatedAdNetworks(SimulatedAdOptions options = {});
    ~SimulatedAdNetworks() override;

    PrimaryAdNetwork& Primary() override;
    VideoAdNetwork& Video() override;
    bool FullScreenAdOpen() const override;

    /// The answering mode.
    AdFillMode Mode() const;
    /// Changes the answering mode for later loads.
    void SetMode(AdFillMode mode);
    /// The timings in use.
    const SimulatedAdOptions& Options() const;

    /// Moves the networks on by real seconds: finishes due loads, runs the open ad's clock.
    void Advance(double seconds);
    /// The full-screen ad open now, or null.
    const SimulatedFullScreenAd* CurrentAd() const;
    /// True when the open ad offers its close (or skip) button.
    bool CanClose() const;
    /// The viewer closes the open ad: a video that has not reached its end counts as skipped.
    void Close();
    /// The banners loaded, shown and not destroyed.
    std::vector<SimulatedBanner> VisibleBanners() const;
    /// Every request the primary network received, oldest first.
    const std::vector<AdRequest>& Requests() const;

    struct State;

private:
    class Primary_;
    class Video_;
    std::shared_ptr<State> state_;
    std::unique_ptr<Primary_> primary_;
    std::unique_ptr<Video_> video_;
};

/// The mode to run with: the flag's value when given, else the settings value "AdSimulation", else AlwaysFill.
/// A bad value writes one line and counts as not given.
AdFillMode ChooseAdFillMode(std::string_view flagValue);

} // namespace platform
