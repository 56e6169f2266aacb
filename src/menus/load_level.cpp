/*
 * Loads scenes by name or quits the app, at once or through routines that wait first. A delayed
 * load ends in the immediate one, so analytics hears of it only after the wait.
 */
#include "menus/load_level.h"

#include "engine/scene/world.h"
#include "menus/scene_loading.h"
#include "platform/services.h"

namespace game {

void LoadLevel::LoadLevelNow(std::string levelName) {
    platform::GetAnalytics().CustomEvent("LoadLevel",
                                         {{"Level", levelName}, {"CurrentLevel", GetWorld().ActiveSceneName()}});
    RequestSceneLoad(GetWorld(), levelName);
}

void LoadLevel::WaitAndLoadLevel(std::string levelName) {
    StartRoutine(WaitAndLoadNow(std::move(levelName)));
}

void LoadLevel::WaitAndExitApp() {
    StartRoutine(WaitAndQuitNow());
}

// Taken by value, so the routine keeps its own copy of the name across the wait.
engine::Routine LoadLevel::WaitAndLoadNow(std::string levelName) {
    co_await engine::WaitForSeconds(1.0);
    LoadLevelNow(levelName);
}

engine::Routine LoadLevel::WaitAndQuitNow() {
    co_await engine::WaitForSeconds(0.5);
    platform::GetAppInfo().RequestQuit();
}

} // namespace game
