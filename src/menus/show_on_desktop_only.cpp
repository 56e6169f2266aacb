/*
 * Deactivates the object at creation on other platforms; on the desktop its active state is left
 * alone.
 */
#include "menus/show_on_desktop_only.h"

#include "engine/scene/object.h"
#include "platform/services.h"

namespace game {

void ShowOnDesktopOnly::OnCreate() {
    if (platform::GetAppInfo().Platform() != platform::RuntimePlatform::Desktop) {
        GetObject().SetActive(false);
    }
}

} // namespace game
