/*
 * Builds store page addresses through the platform's URL builders, which receive the identifiers
 * as separate values; an empty iOS id gives no address instead of one ending in a bare "id".
 */
#include "engagement/store_links.h"

#include "platform/url_opener.h"

namespace game {

std::string AndroidStorePageUrl(std::string_view appIdentifier) {
    return platform::BuildUrl(kAndroidStoreHost, "/store/apps/details", {{"id", std::string(appIdentifier)}});
}

std::string IosStorePageUrl(std::string_view appStoreId) {
    if (appStoreId.empty()) {
        return {};
    }
    return platform::BuildUrlFromSegments(kIosStoreHost, {"app", "id" + std::string(appStoreId)});
}

} // namespace game
