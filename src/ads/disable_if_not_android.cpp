/*
 * Checks the platform once at start and deactivates the object anywhere but on Android.
 */
#include "ads/disable_if_not_android.h"

#include "engine/scene/object.h"
#include "platform/services.h"

namespace game {

void DisableIfNotAndroid::OnStart() {
    if (platform::GetAppInfo().Platform() != platform::RuntimePlatform::Android) {
        GetObject().SetActive(false);
    }
}

} // namespace game
