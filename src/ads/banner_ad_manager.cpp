/*
 * Asks AdsManager for a banner at scene start and, when that does not succeed, leaves the asking
 * to a routine. With showBanner off it takes the banner down instead.
 */
#include "ads/banner_ad_manager.h"

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"

namespace game {

void BannerAdManager::OnStart() {
    if (!showBanner) {
        if (AdsManager::Instance != nullptr) {
            AdsManager::Instance->HidePrimaryBanner();
        }
        return;
    }
    if (AdsManager::Instance != nullptr) {
        hasShownBanner = AdsManager::Instance->ShowPrimaryBanner(bannerPosition);
    }
    // A missing scheduler also leaves the flag false, so that case ends up in the retry routine
    // too.
    if (!hasShownBanner) {
        StartRoutine(KeepTryingToShowBanner());
        return;
    }
    WriteDebug("banner shown");
}

engine::Routine BannerAdManager::KeepTryingToShowBanner() {
    while (true) {
        co_await engine::WaitForSeconds(kRetrySeconds);
        WriteDebug("try to show banner");
        if (AdsManager::Instance == nullptr) {
            engine::Log::Info("BannerAdManager: there is no ad scheduler");
            // A scheduler may still appear later, so its absence costs one round and does not end
            // the routine.
            continue;
        }
        hasShownBanner = AdsManager::Instance->ShowPrimaryBanner(bannerPosition);
        if (hasShownBanner) {
            WriteDebug("banner shown after loop");
            co_return;
        }
    }
}

void BannerAdManager::WriteDebug(const char* text) {
    if (engine::Text* target = debugText.Get()) {
        target->SetText(text);
    }
}

} // namespace game
