#pragma once

#include <string>
#include <string_view>

namespace game {

// Host of the Android store and of the iOS store.
inline constexpr std::string_view kAndroidStoreHost = "play.google.com";
inline constexpr std::string_view kIosStoreHost = "apps.apple.com";

// The Android store's app-details page of an app: https, path /store/apps/details, query id = the identifier
// percent-encoded, so no character of it can change the address.
std::string AndroidStorePageUrl(std::string_view appIdentifier);

// The iOS store's page of an app: https, path /app/id followed by the store id, percent-encoded as one segment
// ("/", "?", "#" and the like cannot add segments or a query). Empty for an empty store id.
std::string IosStorePageUrl(std::string_view appStoreId);

} // namespace game
