/*
 * Draws the simulated ad networks' state and drives their clock. Each update of the active screen
 * advances the networks, then shows or hides the full-screen panel by CurrentAd, and lastly places
 * the banner. While an ad is up the game's time scale is held at 0, with the value to return to
 * kept in resumeTimeScale_; showing_ marks that period. Closing goes through the networks first,
 * and the panel follows on a later update.
 */
#include "ads/simulated_ad_screen.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "input/ui_player_contro_button.h"
#include "input/ui_player_control_joystick.h"
#include "platform/services.h"
#include "platform/simulated_ad_networks.h"

#include <algorithm>
#include <cmath>

namespace game {

// The first screen created takes this slot, and only that one clears it again.
SimulatedAdScreen* SimulatedAdScreen::Instance = nullptr;

namespace {

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so touching edges do not overlap: a strip from y 0 to 100 leaves
    // a button starting at y 100 uncovered.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Skips objects already in the wanted state, as this is called on every update.
void SetActive(const engine::Ref<engine::Object>& object, bool active) {
    if (engine::Object* target = object.Get(); target != nullptr && target->ActiveSelf() != active) {
        target->SetActive(active);
    }
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* target = text.Get()) {
        target->SetText(value);
    }
}

int SecondsLeft(double until, double elapsed) {
    // Rounds up so that the count reaches 0 only when the time is over: until 5 and elapsed 3.2
    // give 2. Past the end it stays at 0.
    return std::max(0, static_cast<int>(std::ceil(until - elapsed)));
}

bool IsTop(platform::AdPosition position) {
    return position == platform::AdPosition::Top || position == platform::AdPosition::TopLeft ||
           position == platform::AdPosition::TopRight;
}

} // namespace

void SimulatedAdScreen::OnCreate() {
    if (Instance == nullptr) {
        Instance = this;
    }
    // A second screen hides its parts too, and OnUpdate then leaves it idle, so the networks are
    // advanced by one screen only.
    HideFullScreen();
    if (engine::RectTransform* strip = banner.Get()) {
        strip->GetObject().SetActive(false);
    }
}

void SimulatedAdScreen::OnDestroy() {
    // Leaving during an ad must give the time scale back, or the 0 set for the ad would stay
    // behind.
    if (showing_) {
        GetWorld().GetTime().timeScale = resumeTimeScale_;
    }
    if (Instance == this) {
        Instance = nullptr;
    }
}

platform::SimulatedAdNetworks* SimulatedAdScreen::Networks() const {
    // Gives null when other networks are in use; callers then have nothing to draw or close.
    return dynamic_cast<platform::SimulatedAdNetworks*>(&platform::GetAdNetworks());
}

void SimulatedAdScreen::OnUpdate() {
    if (Instance != this) {
        return;
    }
    platform::SimulatedAdNetworks* networks = Networks();
    if (networks == nullptr) {
        HideFullScreen();
        return;
    }
    // Unscaled time, because the scaled clock stands still during an ad and the countdown would
    // never end. Advancing comes before the CurrentAd check, so the panel reflects this frame's
    // state.
    networks->Advance(GetTime().unscaledDeltaTime);
    if (networks->CurrentAd() != nullptr) {
        ShowFullScreen(*networks);
    } else {
        HideFullScreen();
    }
    // Comes after the full-screen part, since it reads the showing_ flag set there.
    ShowBanner(*networks);
}

// After the routines, so that a time-scale ramp of the game cannot move it on under the ad; whatever the game asked
// for meanwhile is what it gets back when the ad closes.
void SimulatedAdScreen::OnLateUpdate() {
    if (!showing_) {
        return;
    }
    float& timeScale = GetWorld().GetTime().timeScale;
    // A value other than 0 was written by someone else since the ad began. If the game sets 0.5,
    // that is kept for later and the scale goes back to 0.
    if (timeScale != 0.0f) {
        resumeTimeScale_ = timeScale;
        timeScale = 0.0f;
    }
}

void SimulatedAdScreen::CloseAd() {
    if (platform::SimulatedAdNetworks* networks = Networks()) {
        // Only the networks are told here; the panel and the time scale follow once OnUpdate finds
        // no current ad.
        networks->Close();
    }
}

size_t SimulatedAdScreen::CardIndex(int card) const {
    const size_t count = cardTitles.size();
    // Wraps the card number round the titles: card 7 with 3 titles gives 1. Without titles it
    // gives 0, which the callers' size checks then turn down.
    return count == 0 ? 0 : static_cast<size_t>(card) % count;
}

void SimulatedAdScreen::ShowFullScreen(platform::SimulatedAdNetworks& networks) {
    // Callers must have checked that CurrentAd is not null.
    const platform::SimulatedFullScreenAd& ad = *networks.CurrentAd();
    // Runs only on the first frame of an ad; saving the scale again on a later frame would store
    // the 0 set here.
    if (!showing_) {
        showing_ = true;
        float& timeScale = GetWorld().GetTime().timeScale;
        resumeTimeScale_ = timeScale;
        timeScale = 0.0f;
        engine::Log::Info("Ad shown: " + ad.unit);
    }
    SetActive(fullScreenPanel, true);

    const size_t index = CardIndex(ad.card);
    if (index < cardTitles.size()) {
        SetText(cardTitle, cardTitles[index]);
    }
    if (index < cardTaglines.size()) {
        SetText(cardTagline, cardTaglines[index]);
    }
    if (engine::Image* picture = cardPicture.Get(); picture != nullptr && index < cardSprites.size()) {
        picture->sprite = cardSprites[index];
    }
    if (engine::Image* background = cardBackground.Get(); background != nullptr && index < cardColors.size()) {
        background->color = cardColors[index];
    }

    const bool video = ad.kind != platform::SimulatedAdKind::Interstitial;
    SetText(kindLabel, ad.kind == platform::SimulatedAdKind::RewardedVideo ? "Rewarded video"
                       : video                                             ? "Video ad"
                                                                           : "Ad");
    std::string countdown;
    // Failing is tested first, so a video that will not play shows the loading text and no
    // countdown.
    if (ad.failing) {
        countdown = "Loading the video...";
    } else if (!video) {
        countdown = networks.CanClose() ? "" : "Close in " + std::to_string(SecondsLeft(ad.closableAfter, ad.elapsed));
    } else if (ad.elapsed < ad.length) {
        // With length 15 and elapsed 6.2 a rewarded video reads "Reward in 9 s".
        const int left = SecondsLeft(ad.length, ad.elapsed);
        countdown = ad.kind == platform::SimulatedAdKind::RewardedVideo
                        ? "Reward in " + std::to_string(left) + " s"
                        : "Video ends in " + std::to_string(left) + " s";
    } else {
        countdown = ad.kind == platform::SimulatedAdKind::RewardedVideo ? "Reward earned!" : "";
    }
    SetText(countdownText, countdown);
    if (engine::Image* bar = progressBar.Get()) {
        bar->GetObject().SetActive(video && !ad.failing);
        // Elapsed 6 of length 15 fills 0.4 of the bar; the clamp holds it at full after the end.
        bar->fillAmount = video ? static_cast<float>(std::clamp(ad.elapsed / ad.length, 0.0, 1.0)) : 0.0f;
    }
    SetActive(closeButton, networks.CanClose());
    SetText(closeLabel, video && ad.elapsed < ad.length ? "Skip" : "Close  X");
}

void SimulatedAdScreen::HideFullScreen() {
    SetActive(fullScreenPanel, false);
    // OnUpdate calls this on every frame without an ad, so the time scale is restored only when an
    // ad was really up. Otherwise it would overwrite the game's own changes.
    if (!showing_) {
        return;
    }
    showing_ = false;
    GetWorld().GetTime().timeScale = resumeTimeScale_;
}

void SimulatedAdScreen::ShowBanner(platform::SimulatedAdNetworks& networks) {
    engine::RectTransform* strip = banner.Get();
    if (strip == nullptr) {
        return;
    }
    const std::vector<platform::SimulatedBanner> banners = networks.VisibleBanners();
    if (banners.empty() || showing_) {
        strip->GetObject().SetActive(false);
        return;
    }
    // With several banners visible, the last in the list is the one drawn.
    const platform::SimulatedBanner& shown = banners.back();
    const bool top = IsTop(shown.position);
    // Both anchors and the pivot sit on the same edge, so the strip spans the full width and grows
    // inward by bannerHeight. The corner positions get the full width as well, and Center goes to
    // the bottom edge.
    strip->anchorMin = engine::Vec2{0.0f, top ? 1.0f : 0.0f};
    strip->anchorMax = engine::Vec2{1.0f, top ? 1.0f : 0.0f};
    strip->pivot = engine::Vec2{0.5f, top ? 1.0f : 0.0f};
    strip->anchoredPosition = engine::Vec2{0.0f, 0.0f};
    strip->sizeDelta = engine::Vec2{0.0f, bannerHeight};
    const size_t index = CardIndex(shown.card);
    if (index < cardTitles.size()) {
        SetText(bannerTitle, cardTitles[index] + "  -  play it now in Party Games");
    }
    if (engine::Image* picture = bannerPicture.Get(); picture != nullptr && index < cardSprites.size()) {
        picture->sprite = cardSprites[index];
    }
    // Must follow the placement above, because the check uses the strip's screen bounds.
    strip->GetObject().SetActive(!CoversSeatControls(*strip));
}

bool SimulatedAdScreen::CoversSeatControls(const engine::RectTransform& strip) const {
    const engine::Rect area = strip.ScreenBounds();
    const auto covers = [&area](const engine::Component& control) {
        // A control without a RectTransform has no screen area to compare and counts as uncovered.
        const auto* rect = control.GetComponent<engine::RectTransform>();
        return rect != nullptr && Overlaps(area, rect->ScreenBounds());
    };
    for (const UIPlayerControButton* button : GetWorld().FindAll<UIPlayerControButton>()) {
        if (covers(*button)) {
            return true;
        }
    }
    for (const UIPlayerControlJoystick* stick : GetWorld().FindAll<UIPlayerControlJoystick>()) {
        if (covers(*stick)) {
            return true;
        }
    }
    return false;
}

bool SimulatedAdScreen::BannerShown() const {
    const engine::RectTransform* strip = banner.Get();
    // Also false when ShowBanner hid the strip for an ad or for the seat controls, even though the
    // networks still have a banner.
    return strip != nullptr && strip->GetObject().ActiveSelf();
}

} // namespace game
