/*
 * Watches the ads switch in two ways that end in the same deactivation. The onAdsRemoved
 * subscription reacts at once, while the routine reads the stored setting and so also catches a
 * switch-off that happened before this object existed.
 */
#include "ads/disable_button_if_ads_disabled.h"

#include "ads/ads_manager.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "platform/services.h"

namespace game {

void DisableButtonIfAdsDisabled::OnStart() {
    engine::Ref<DisableButtonIfAdsDisabled> self = RefTo(this);
    subscription_ = AdsManager::onAdsRemoved.Subscribe([self] {
        if (DisableButtonIfAdsDisabled* owner = self.Get()) {
            owner->HandleAdsRemoved();
        }
    });
    StartRoutine(CheckAdsSwitch());
}

void DisableButtonIfAdsDisabled::OnDestroy() {
    // Ids start at 1, so 0 stands for no subscription.
    if (subscription_ != 0) {
        AdsManager::onAdsRemoved.Unsubscribe(subscription_);
        subscription_ = 0;
    }
}

void DisableButtonIfAdsDisabled::HandleAdsRemoved() {
    GetObject().SetActive(false);
}

engine::Routine DisableButtonIfAdsDisabled::CheckAdsSwitch() {
    while (true) {
        // Without a stored value the default 1 counts as ads on.
        if (platform::Settings().GetInt("Ads", 1) == 0) {
            GetObject().SetActive(false);
            co_return;
        }
        co_await engine::WaitForSeconds(kCheckSeconds);
    }
}

} // namespace game
