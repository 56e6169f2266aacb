/*
 * Ties a UI button to the rewarded videos of AdsManager. OnStart wires the click to PlayVideo,
 * OnUpdate keeps the button's state in step with what the networks have ready, and PlayVideo
 * passes the three event lists on.
 */
#include "ads/ads_rewarded_video_button.h"

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/ui/selectable.h"

namespace game {

void AdsRewardedVideoButton::OnStart() {
    engine::Button* button = GetComponent<engine::Button>();
    if (button == nullptr) {
        engine::Log::Info("AdsRewardedVideoButton: no button on its object");
        return;
    }
    myButton = RefTo(button);
    // The listener holds a Ref and not the raw pointer, so a click after this component is gone
    // does nothing.
    engine::Ref<AdsRewardedVideoButton> self = RefTo(this);
    button->onClick.AddListener([self] {
        if (AdsRewardedVideoButton* owner = self.Get()) {
            owner->PlayVideo();
        }
    });
}

void AdsRewardedVideoButton::OnUpdate() {
    engine::Button* button = myButton.Get();
    if (button == nullptr) {
        return;
    }
    const AdsManager* ads = AdsManager::Instance;
    // Asked anew on each update, since a video can become ready or be used up at any moment.
    button->SetInteractable(ads != nullptr &&
                            (ads->CanShowRewardedPrimaryAds() || ads->CanShowRewardedVideoNetworkAds()));
}

void AdsRewardedVideoButton::PlayVideo() {
    AdsManager* ads = AdsManager::Instance;
    if (ads == nullptr) {
        engine::Log::Error("AdsRewardedVideoButton: there is no ad scheduler");
        return;
    }
    // No video runs here, yet the next-ad date still moves on, by 2 minutes with the default
    // nextAdTimeNormal.
    if (!ads->AdsEnabled()) {
        videoCompletedEvents.Invoke();
        ads->SetNextAdDate(ads->nextAdTimeNormal);
    } else if (ads->CanShowRewardedVideoNetworkAds()) {
        ads->ShowRewardedVideoNetworkAds(videoCompletedEvents, videoSkippedEvents, videoFailedEvents);
    } else if (ads->CanShowRewardedPrimaryAds()) {
        ads->ShowRewardedPrimaryVideo(videoCompletedEvents, videoSkippedEvents, videoFailedEvents);
    }
}

void AdsRewardedVideoButton::SetNewVideoRewardEvent(const engine::EventList& otherEvents) {
    videoCompletedEvents = otherEvents;
}

} // namespace game
