/*
 * Advances two fractions of elapsed time each frame, one for scale and one for removal.
 */
#include "behaviours/shrink_and_destroy.h"

#include "engine/scene/time.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace game {

void ShrinkAndDestroy::OnStart() {
    initialSize = GetTransform().LocalScale();
}

void ShrinkAndDestroy::OnUpdate() {
    const float dt = GetTime().deltaTime;
    t += dt / timeToShrink;
    destroyT += dt / timeToDestoy;
    // Without the clamp the scale would turn negative once t passes 1.
    GetTransform().SetLocalScale(initialSize * (1.0f - std::clamp(t, 0.0f, 1.0f)));
    if (destroyT >= 1) {
        GetWorld().Destroy(GetObject());
    }
}

} // namespace game
