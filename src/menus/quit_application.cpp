/*
 * Passes a quit request straight to the platform's app service.
 */
#include "menus/quit_application.h"

#include "platform/services.h"

namespace game {

void QuitApplication::QuitApp() {
    platform::GetAppInfo().RequestQuit();
}

} // namespace game
