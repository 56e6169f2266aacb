/*
 * Hands the delay to the world's Destroy, so no update is needed.
 */
#include "behaviours/wait_and_destroy.h"

#include "engine/scene/world.h"

namespace game {

void WaitAndDestroy::OnStart() {
    GetWorld().Destroy(GetObject(), timeToWait);
}

} // namespace game
