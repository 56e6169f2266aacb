/*
 * Blends between two scales by elapsed time; with the defaults, 15 seconds in gives a scale of
 * 0.75.
 */
#include "behaviours/shrink_to_scale.h"

#include "engine/scene/time.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace game {

void ShrinkToScale::OnUpdate() {
    shrinkT += GetTime().deltaTime / timeToShrink;
    const float blend = std::clamp(shrinkT, 0.0f, 1.0f);
    GetTransform().SetLocalScale(initialScale + (targetScale - initialScale) * blend);
}

} // namespace game
