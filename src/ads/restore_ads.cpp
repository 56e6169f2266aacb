/*
 * Updates the stored switch and the ad-free record together, so they agree.
 */
#include "ads/restore_ads.h"

#include "platform/services.h"

namespace game {

void RestoreAds::RestoreAdsNow() {
    platform::Settings().SetInt("Ads", 1);
    platform::GetAdFreeRecord().SetAdsRemoved(false);
}

} // namespace game
