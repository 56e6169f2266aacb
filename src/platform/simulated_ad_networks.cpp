/*
 * Imitates two ad networks in memory, driven by a clock that the caller moves. Banners,
 * interstitials and the rewarded video load through slots, while placements of the video network
 * become ready by time alone. One State, shared by the networks and the ad objects they hand out,
 * holds the slots, the reward listeners and the single full-screen ad that can be open. Advance
 * answers pending loads, hands out rewards and breaks off failing videos; Close ends the open ad
 * for the player. The fill mode, chosen from a flag or the settings, decides how loads are
 * answered.
 */
#include "platform/simulated_ad_networks.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>

#include "engine/core/log.h"
#include "platform/services.h"
#include "platform/settings_store.h"

namespace platform {

namespace {

constexpr std::string_view kModeSettingKey = "AdSimulation";

std::string Lower(std::string_view text) {
    std::string lowered(text);
    // The parameter is unsigned because std::tolower is undefined for negative values, which a
    // plain char may hold for bytes above 127.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

} // namespace

// Ignores case, so "NoFill" gives NeverFill. An empty or unknown name gives nullopt, which leaves
// the choice of a fallback to the caller.
std::optional<AdFillMode> ParseAdFillMode(std::string_view name) {
    const std::string lowered = Lower(name);
    if (lowered == "fill") {
        return AdFillMode::AlwaysFill;
    }
    if (lowered == "nofill") {
        return AdFillMode::NeverFill;
    }
    if (lowered == "fail") {
        return AdFillMode::Fail;
    }
    return std::nullopt;
}

std::string_view AdFillModeName(AdFillMode mode) {
    switch (mode) {
    case AdFillMode::AlwaysFill:
        return "fill";
    case AdFillMode::NeverFill:
        return "nofill";
    case AdFillMode::Fail:
        return "fail";
    }
    // Reached just for a value outside the enum; it matches the fallback of ChooseAdFillMode.
    return "fill";
}

// A flag wins over the stored setting. An unknown flag gives AlwaysFill at once and does not fall
// back to the setting.
AdFillMode ChooseAdFillMode(std::string_view flagValue) {
    if (!flagValue.empty()) {
        if (auto mode = ParseAdFillMode(flagValue)) {
            return *mode;
        }
        engine::Log::Error("Unknown ad simulation \"" + std::string(flagValue) + "\" (fill, nofill, fail); using fill");
        return AdFillMode::AlwaysFill;
    }
    // A missing key reads as an empty string, which is the normal case and is not logged.
    const std::string stored = Settings().GetString(kModeSettingKey);
    if (stored.empty()) {
        return AdFillMode::AlwaysFill;
    }
    if (auto mode = ParseAdFillMode(stored)) {
        return *mode;
    }
    engine::Log::Error("Unknown ad simulation \"" + stored + "\" in the settings (fill, nofill, fail); using fill");
    return AdFillMode::AlwaysFill;
}

// One ad slot of the primary network: a banner, an interstitial or the rewarded video.
struct SimulatedAdSlot {
    std::string unit;
    bool loaded = false;
    double loadRemaining = -1.0; ///< Seconds until a pending load answers; negative: none pending.
    bool shown = false;          ///< Banners: Show() was called.
    bool destroyed = false;
    AdPosition position = AdPosition::Top;
    AdSize size = AdSize::Banner;
};

// Held by shared pointer in each ad object, so a banner or interstitial stays usable even after
// the networks object is gone.
struct SimulatedAdNetworks::State {
    SimulatedAdOptions options;
    // Weak, so that a slot lives as long as its banner or interstitial; Advance drops the expired
    // entries.
    std::vector<std::weak_ptr<SimulatedAdSlot>> slots;
    // The one rewarded video slot. It is not in slots, so Advance ticks it separately.
    std::shared_ptr<SimulatedAdSlot> rewarded = std::make_shared<SimulatedAdSlot>();
    std::map<int, RewardedVideoAd::RewardListener> rewardListeners;
    // Ids count up and are not reused, so a late removal cannot hit a newer listener.
    int nextListenerId = 1;
    std::map<std::string, double> placementReadyAt; ///< Simulation time at which a placement has a video again.
    double now = 0.0;
    std::optional<SimulatedFullScreenAd> open;
    VideoAdNetwork::ResultCallback openResult; ///< The video network's callback of the open ad.
    int nextCard = 0;
    std::vector<AdRequest> requests;

    // Starts a load unless the slot is destroyed, already loaded or still waiting. The request is
    // recorded before that check, so ignored requests are listed too.
    void StartLoad(SimulatedAdSlot& slot, const AdRequest& request) {
        requests.push_back(request);
        if (slot.destroyed || slot.loaded || slot.loadRemaining >= 0.0) {
            return;
        }
        slot.loadRemaining = options.loadSeconds;
        // With loadSeconds 0 the answer comes within this call, and IsLoaded can be true as soon
        // as LoadAd returns.
        if (slot.loadRemaining <= 0.0) {
            Answer(slot);
        }
    }

    // Settles a load by the mode in force now, not the one at the time of the request. Clearing
    // loadRemaining first lets a slot that got no ad be requested again.
    void Answer(SimulatedAdSlot& slot) {
        slot.loadRemaining = -1.0;
        if (slot.unit.empty()) {
            engine::Log::Info("Simulated ad network: no ad unit id given, nothing loaded");
            return;
        }
        switch (options.mode) {
        case AdFillMode::AlwaysFill:
            slot.loaded = true;
            break;
        case AdFillMode::NeverFill:
            engine::Log::Info("Simulated ad network: no fill for " + slot.unit);
            break;
        case AdFillMode::Fail:
            engine::Log::Info("Simulated ad network: the request for " + slot.unit + " failed");
            break;
        }
    }

    // Callers check that no ad is open, because this would replace it without telling its
    // callback.
    void Open(SimulatedAdKind kind, const std::string& unit) {
        SimulatedFullScreenAd ad;
        ad.kind = kind;
        ad.unit = unit;
        ad.card = nextCard++;
        if (kind == SimulatedAdKind::Interstitial) {
            ad.closableAfter = options.interstitialCloseSeconds;
        } else {
            ad.length = options.videoSeconds;
            // A video shorter than the skip time can be closed at its end: with a skip time of 5
            // and a length of 3 it is closable after 3 seconds.
            ad.closableAfter = std::min(options.videoSkipSeconds, options.videoSeconds);
            // Fixed when the ad opens, so a later SetMode does not change the ad on screen.
            ad.failing = options.mode == AdFillMode::Fail;
        }
        open = ad;
    }

    // Ends the open ad and tells the one who showed it; the state is settled first, so that a callback may show
    // the next ad at once.
    void End(ShowResult result) {
        if (!open) {
            return;
        }
        const SimulatedFullScreenAd ended = *open;
        open.reset();
        VideoAdNetwork::ResultCallback callback = std::move(openResult);
        // A moved-from std::function may still hold something, so it is emptied explicitly;
        // otherwise a later ad without a callback could call the old one.
        openResult = {};
        if (ended.kind == SimulatedAdKind::Video) {
            // The placement needs a new load: closed at 20 with loadSeconds 2, it is ready again
            // from 22.
            placementReadyAt[ended.unit] = now + options.loadSeconds;
        }
        if (callback) {
            callback(result);
        }
    }

    // Needs an open ad. The flag is set before any listener runs, so the reward is given once; for
    // the video network it just makes Close report Finished.
    void EarnReward() {
        open->rewardEarned = true;
        if (open->kind != SimulatedAdKind::RewardedVideo) {
            return;
        }
        // Copied: a listener may subscribe or unsubscribe while the reward is handed out.
        const auto listeners = rewardListeners;
        // Works on the copy: a listener removed during the loop is still called this time, and one
        // added waits for the next reward. The open ad is not touched after this, so a listener
        // may close it.
        for (const auto& [id, listener] : listeners) {
            if (listener) {
                listener(AdReward{});
            }
        }
    }

    // Moves the clock first, then the loads, then the open ad. Callbacks can run only in the last
    // part, so nothing changes slots while the loop walks it.
    void Advance(double seconds) {
        now += seconds;
        for (auto it = slots.begin(); it != slots.end();) {
            std::shared_ptr<SimulatedAdSlot> slot = it->lock();
            if (slot == nullptr) {
                it = slots.erase(it);
                continue;
            }
            Tick(*slot, seconds);
            ++it;
        }
        Tick(*rewarded, seconds);
        if (!open) {
            return;
        }
        open->elapsed += seconds;
        // Checked before the reward, so a long step that passes both limits fails without one.
        // With failAfterSeconds 2 and length 3, a step of 5 ends in Failed.
        if (open->failing && open->elapsed >= options.failAfterSeconds) {
            engine::Log::Info("Simulated ad network: the video broke off");
            End(ShowResult::Failed);
            return;
        }
        // The ad stays open after its reward until Close is called; rewardEarned keeps later steps
        // from giving it again.
        if (open->length > 0.0 && !open->rewardEarned && open->elapsed >= open->length) {
            EarnReward();
        }
    }

    void Tick(SimulatedAdSlot& slot, double seconds) {
        if (slot.loadRemaining < 0.0) {
            return;
        }
        slot.loadRemaining -= seconds;
        // An overshoot must be answered in the same step: 0.5 minus 0.7 leaves -0.2, and a
        // negative value otherwise means that no load is pending.
        if (slot.loadRemaining <= 0.0) {
            Answer(slot);
        }
    }

    // Fail mode still counts as ready, so that Show opens a video which then breaks off. While any
    // full-screen ad is open, no placement is ready.
    bool PlacementReady(const std::string& placement) const {
        if (placement.empty() || options.mode == AdFillMode::NeverFill || open) {
            return false;
        }
        const auto found = placementReadyAt.find(placement);
        // A placement not shown before counts as loading since time 0: with loadSeconds 2 it is
        // not ready at 1.5 but is at 2.
        const double readyAt = found == placementReadyAt.end() ? options.loadSeconds : found->second;
        return now >= readyAt;
    }
};

namespace {

class SimulatedBannerView : public BannerView {
public:
    SimulatedBannerView(std::shared_ptr<SimulatedAdNetworks::State> state, std::shared_ptr<SimulatedAdSlot> slot)
        : state_(std::move(state)), slot_(std::move(slot)) {}
    void LoadAd(const AdRequest& request) override { state_->StartLoad(*slot_, request); }
    // May come before the load is answered: the wish is kept, and the banner becomes visible once
    // it is loaded as well.
    void Show() override { slot_->shown = !slot_->destroyed; }
    void Hide() override { slot_->shown = false; }
    // Final, because nothing clears destroyed again and StartLoad refuses such a slot. A pending
    // load is cancelled too.
    void Destroy() override {
        slot_->destroyed = true;
        slot_->shown = false;
        slot_->loaded = false;
        slot_->loadRemaining = -1.0;
    }

private:
    std::shared_ptr<SimulatedAdNetworks::State> state_;
    std::shared_ptr<SimulatedAdSlot> slot_;
};

class SimulatedInterstitial : public InterstitialAd {
public:
    SimulatedInterstitial(std::shared_ptr<SimulatedAdNetworks::State> state, std::shared_ptr<SimulatedAdSlot> slot)
        : state_(std::move(state)), slot_(std::move(slot)) {}
    bool IsLoaded() const override { return slot_->loaded; }
    void LoadAd(const AdRequest& request) override { state_->StartLoad(*slot_, request); }
    // Uses up the loaded ad, so the next Show needs a new LoadAd. If another ad is open, nothing
    // happens and this one stays loaded.
    void Show() override {
        if (!slot_->loaded || state_->open) {
            return;
        }
        slot_->loaded = false;
        state_->Open(SimulatedAdKind::Interstitial, slot_->unit);
    }

private:
    std::shared_ptr<SimulatedAdNetworks::State> state_;
    std::shared_ptr<SimulatedAdSlot> slot_;
};

class SimulatedRewardedVideo : public RewardedVideoAd {
public:
    explicit SimulatedRewardedVideo(std::shared_ptr<SimulatedAdNetworks::State> state) : state_(std::move(state)) {}
    bool IsLoaded() const override { return state_->rewarded->loaded; }
    void LoadAd(const AdRequest& request, const std::string& adUnitId) override {
        // The unit changes only when StartLoad will take the request, so it keeps naming the ad
        // that is loaded or on its way.
        if (!state_->rewarded->loaded && state_->rewarded->loadRemaining < 0.0) {
            state_->rewarded->unit = adUnitId;
        }
        state_->StartLoad(*state_->rewarded, request);
    }
    void Show() override {
        if (!state_->rewarded->loaded || state_->open) {
            return;
        }
        state_->rewarded->loaded = false;
        state_->Open(SimulatedAdKind::RewardedVideo, state_->rewarded->unit);
    }
    // An empty listener gets an id as well and is skipped when rewards are handed out.
    int AddRewardListener(RewardListener listener) override {
        const int id = state_->nextListenerId++;
        state_->rewardListeners.emplace(id, std::move(listener));
        return id;
    }
    void RemoveRewardListener(int id) override { state_->rewardListeners.erase(id); }

private:
    std::shared_ptr<SimulatedAdNetworks::State> state_;
};

} // namespace

class SimulatedAdNetworks::Primary_ : public PrimaryAdNetwork {
public:
    // rewarded_ is built from the member, as the parameter has been moved from by then; state_
    // must stay declared before rewarded_.
    explicit Primary_(std::shared_ptr<State> state) : state_(std::move(state)), rewarded_(state_) {}

    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override {
        auto slot = std::make_shared<SimulatedAdSlot>();
        slot->unit = adUnitId;
        slot->size = size;
        slot->position = position;
        // The list gets a weak reference; the view returned below is what keeps the slot alive.
        state_->slots.push_back(slot);
        return std::make_unique<SimulatedBannerView>(state_, slot);
    }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override {
        auto slot = std::make_shared<SimulatedAdSlot>();
        slot->unit = adUnitId;
        state_->slots.push_back(slot);
        return std::make_unique<SimulatedInterstitial>(state_, slot);
    }
    RewardedVideoAd& RewardedVideo() override { return rewarded_; }

    std::vector<SimulatedBanner> Banners() const {
        std::vector<SimulatedBanner> banners;
        int index = 0;
        for (const auto& weak : state_->slots) {
            const std::shared_ptr<SimulatedAdSlot> slot = weak.lock();
            // Interstitial slots are never shown as banners; only banners set shown.
            if (slot != nullptr && slot->shown && slot->loaded && !slot->destroyed) {
                banners.push_back(SimulatedBanner{slot->position, slot->size, index});
            }
            // Skipped slots count too, so the index is the place in slots: a banner created after
            // one interstitial has index 1. It drops when Advance erases an expired slot before
            // it.
            ++index;
        }
        return banners;
    }

private:
    std::shared_ptr<State> state_;
    SimulatedRewardedVideo rewarded_;
};

class SimulatedAdNetworks::Video_ : public VideoAdNetwork {
public:
    explicit Video_(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsReady(const std::string& placementId) const override { return state_->PlacementReady(placementId); }
    void Show(const std::string& placementId, ResultCallback result) override {
        // The callback then runs inside Show, before it returns, so callers must be ready for
        // that.
        if (!state_->PlacementReady(placementId)) {
            engine::Log::Info("Simulated video network: placement \"" + placementId + "\" is not ready");
            if (result) {
                result(ShowResult::Failed);
            }
            return;
        }
        state_->Open(SimulatedAdKind::Video, placementId);
        // Set after Open, which calls nothing back, so the ad cannot end before its callback is in
        // place.
        state_->openResult = std::move(result);
    }

private:
    std::shared_ptr<State> state_;
};

// Both networks get the same State. The options are filled in last, as neither constructor reads
// them.
SimulatedAdNetworks::SimulatedAdNetworks(SimulatedAdOptions options)
    : state_(std::make_shared<State>()), primary_(std::make_unique<Primary_>(state_)),
      video_(std::make_unique<Video_>(state_)) {
    state_->options = options;
}

// Defined here because destroying the networks needs the complete Primary_ and Video_ types.
SimulatedAdNetworks::~SimulatedAdNetworks() = default;

PrimaryAdNetwork& SimulatedAdNetworks::Primary() {
    return *primary_;
}

VideoAdNetwork& SimulatedAdNetworks::Video() {
    return *video_;
}

bool SimulatedAdNetworks::FullScreenAdOpen() const {
    return state_->open.has_value();
}

AdFillMode SimulatedAdNetworks::Mode() const {
    return state_->options.mode;
}

// Applies to loads still pending and to later ads. Slots already loaded stay loaded.
void SimulatedAdNetworks::SetMode(AdFillMode mode) {
    state_->options.mode = mode;
}

const SimulatedAdOptions& SimulatedAdNetworks::Options() const {
    return state_->options;
}

void SimulatedAdNetworks::Advance(double seconds) {
    // Negative steps count as 0, so the simulation clock never runs backwards.
    state_->Advance(std::max(0.0, seconds));
}

// Points into the shared state: null when no ad is open, and not to be kept past the end of the
// ad.
const SimulatedFullScreenAd* SimulatedAdNetworks::CurrentAd() const {
    return state_->open ? &*state_->open : nullptr;
}

bool SimulatedAdNetworks::CanClose() const {
    return state_->open && state_->open->elapsed >= state_->open->closableAfter;
}

void SimulatedAdNetworks::Close() {
    if (!CanClose()) {
        return;
    }
    // With length 15 and closing allowed after 5, closing at 8 gives Skipped, while from 15 on
    // Advance has set rewardEarned and the result is Finished.
    state_->End(state_->open->rewardEarned ? ShowResult::Finished : ShowResult::Skipped);
}

std::vector<SimulatedBanner> SimulatedAdNetworks::VisibleBanners() const {
    return primary_->Banners();
}

const std::vector<AdRequest>& SimulatedAdNetworks::Requests() const {
    return state_->requests;
}

// Each builder step returns the builder itself so that calls can be chained; keywords and devices
// keep their order, duplicates included.
AdRequestBuilder& AdRequestBuilder::AddKeyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
}

AdRequestBuilder& AdRequestBuilder::AddTestDevice(std::string deviceId) {
    request_.testDevices.push_back(std::move(deviceId));
    return *this;
}

AdRequestBuilder& AdRequestBuilder::TagForChildDirectedTreatment(bool on) {
    request_.childDirected = on;
    return *this;
}

} // namespace platform
