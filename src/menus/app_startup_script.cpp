#include "menus/app_startup_script.h"

#include "engine/scene/world.h"

namespace game {

void AppStartupScript::OnStart() {
    const bool first = veryFirstCallInApp;
    // Cleared before the actions run, so that an action which starts another script cannot run the list twice.
    veryFirstCallInApp = false;
    if (first) {
        eventsOnFirstStart.Invoke();
    }
    GetWorld().Destroy(GetObject());
}

} // namespace game
