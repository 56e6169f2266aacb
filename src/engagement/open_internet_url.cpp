/*
 * Passes the address on unchanged, so what may be opened is decided by the URL opener.
 */
#include "engagement/open_internet_url.h"

#include "platform/services.h"

namespace game {

void OpenInternetURL::ShowWebsite(std::string url) {
    platform::GetUrlOpener().Open(url);
}

} // namespace game
