/*
 * Writes frameRate into the world's time settings once, on start.
 */
#include "behaviours/set_target_fps.h"

#include "engine/scene/world.h"

namespace game {

void SetTargetFPS::OnStart() {
    GetWorld().GetTime().targetFrameRate = frameRate;
}

} // namespace game
