/*
 * The start only launches the coroutine, which waits and then requests the scene named in
 * levelToLoad.
 */
#include "menus/wait_and_load_level.h"

#include "engine/scene/world.h"
#include "menus/scene_loading.h"

namespace game {

void WaitAndLoadLevel::OnStart() {
    StartRoutine(WaitAndLoadNow());
}

engine::Routine WaitAndLoadLevel::WaitAndLoadNow() {
    co_await engine::WaitForSeconds(1.5);
    RequestSceneLoad(GetWorld(), levelToLoad);
}

} // namespace game
