/*
 * Stores the app's package identifier, swapping an empty one for the default.
 */
#include "platform/app_info.h"

namespace platform {

void AppInfo::SetPackageIdentifier(std::string_view identifier) {
    packageIdentifier_ = identifier.empty() ? std::string(DefaultPackageIdentifier) : std::string(identifier);
}

} // namespace platform
