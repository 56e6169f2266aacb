/*
 * Checks the platform once at start and deactivates the object anywhere but on iOS.
 */
#include "ads/disable_button_if_not_ios.h"

#include "engine/scene/object.h"
#include "platform/services.h"

namespace game {

void DisableButtonIfNotIOS::OnStart() {
    if (platform::GetAppInfo().Platform() != platform::RuntimePlatform::IOS) {
        GetObject().SetActive(false);
    }
}

} // namespace game
