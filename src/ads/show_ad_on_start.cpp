/*
 * Makes one request per start; a refusal is not retried.
 */
#include "ads/show_ad_on_start.h"

#include "ads/ads_manager.h"

namespace game {

void ShowAdOnStart::OnStart() {
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->ShowInterstitial();
    }
}

} // namespace game
