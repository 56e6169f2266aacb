/*
 * Compares the running platform with iOS once at start and deactivates the object on a mismatch.
 */
#include "ads/disable_object_if_ios.h"

#include "engine/scene/object.h"
#include "platform/services.h"

namespace game {

void DisableObjectIfIOS::OnStart() {
    if (platform::GetAppInfo().Platform() != platform::RuntimePlatform::IOS) {
        GetObject().SetActive(false);
    }
}

} // namespace game
