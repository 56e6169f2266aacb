/*
 * Forwards each button press to a shared manager, looked up through Instance at the time of the
 * press. The three answers only write settings and leave the panel where it is, so a button that
 * should also close it has to call MovePanelOut as well.
 */
#include "engagement/rate_app_related_button.h"

#include "engagement/rate_app_panel_manager.h"
#include "engagement/store_website_manager.h"

namespace game {

void RateAppRelatedButton::RateAppButtonClick() {
    if (RateAppPanelManager* manager = RateAppPanelManager::Instance.Get()) {
        manager->SetAppWasRatedTrue();
    }
}

void RateAppRelatedButton::RateLaterButtonClick() {
    if (RateAppPanelManager* manager = RateAppPanelManager::Instance.Get()) {
        manager->ResetAppRateCounter();
    }
}

void RateAppRelatedButton::RateNeverButtonClick() {
    if (RateAppPanelManager* manager = RateAppPanelManager::Instance.Get()) {
        manager->SetRateNever();
    }
}

void RateAppRelatedButton::MovePanelOut() {
    if (RateAppPanelManager* manager = RateAppPanelManager::Instance.Get()) {
        manager->MovePanelOut();
    }
}

// Opens the panel directly, past the already-rated test and without raising the counter.
void RateAppRelatedButton::ShowRatePanel() {
    if (RateAppPanelManager* manager = RateAppPanelManager::Instance.Get()) {
        manager->ShowPanel();
    }
}

void RateAppRelatedButton::ShowStoreWebsite() {
    if (StoreWebsiteManager* manager = StoreWebsiteManager::Instance.Get()) {
        manager->ShowWebsite();
    }
}

} // namespace game
