/*
 * Takes the active scene's name once, so the analytics event and the load request name the same
 * level.
 */
#include "menus/restart_level.h"

#include "engine/scene/world.h"
#include "menus/scene_loading.h"
#include "platform/services.h"

namespace game {

void RestartLevel::RestartNow() {
    const std::string active = GetWorld().ActiveSceneName();
    platform::GetAnalytics().CustomEvent("RestartLevel", {{"Level", active}});
    RequestSceneLoad(GetWorld(), active);
}

} // namespace game
