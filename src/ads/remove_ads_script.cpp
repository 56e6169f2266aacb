/*
 * Passes the button's actions on to AdsManager, or logs an error when there is none.
 */
#include "ads/remove_ads_script.h"

#include "ads/ads_manager.h"
#include "engine/core/log.h"

#include <string>

namespace game {

namespace {

// Returns null after logging, so callers only need to test the pointer; operation names the failed
// action in the log.
AdsManager* Scheduler(const char* operation) {
    if (AdsManager::Instance == nullptr) {
        engine::Log::Error(std::string("RemoveAdsScript.") + operation + ": there is no ad scheduler");
    }
    return AdsManager::Instance;
}

} // namespace

void RemoveAdsScript::RemoveAdsNow() {
    if (AdsManager* ads = Scheduler("RemoveAdsNow")) {
        ads->RemoveAds();
    }
}

void RemoveAdsScript::RemoveAdsForHours(int hours) {
    if (AdsManager* ads = Scheduler("RemoveAdsForHours")) {
        ads->RemoveAdsForHours(hours);
    }
}

} // namespace game
