/*
 * Forwards a press to AdsManager::ShowInterstitial, which still applies its own conditions, so a
 * press may show nothing. Without a scheduler it logs an error.
 */
#include "ads/show_ad_test_button.h"

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/ui/selectable.h"

namespace game {

void ShowAdTestButton::OnStart() {
    if (engine::Button* button = GetComponent<engine::Button>()) {
        myButton = RefTo(button);
    }
}

void ShowAdTestButton::ShowAd() {
    if (AdsManager::Instance == nullptr) {
        engine::Log::Error("ShowAdTestButton: there is no ad scheduler");
        return;
    }
    AdsManager::Instance->ShowInterstitial();
}

} // namespace game
