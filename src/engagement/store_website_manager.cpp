/*
 * Keeps one instance alive across scene loads, with a later duplicate destroying its own object on
 * start. OnStart must run before ShowWebsite, since it fills in the address to open.
 */
#include "engagement/store_website_manager.h"

#include "engagement/rate_app_panel_manager.h"
#include "engagement/store_links.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "platform/services.h"

namespace game {

void StoreWebsiteManager::OnStart() {
    if (StoreWebsiteManager* existing = Instance.Get(); existing != nullptr && existing != this) {
        GetWorld().Destroy(GetObject());
        return;
    }
    Instance = RefTo(this);
    GetWorld().DontDestroyOnLoad(GetObject());
    storeURL = AndroidStorePageUrl(platform::GetAppInfo().PackageIdentifier());
}

void StoreWebsiteManager::ShowWebsite() {
    engine::Log::Info("Rate App: " + storeURL);
    platform::GetUrlOpener().Open(storeURL);
    // Recorded as soon as the page is requested; whether the player really left a rating is not
    // known here.
    platform::Settings().SetInt(RateAppKeys::AlreadyRated, 1);
}

} // namespace game
