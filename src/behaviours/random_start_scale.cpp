/*
 * Multiplies the existing local scale by a single drawn factor, so the proportions of the object
 * are kept.
 */
#include "behaviours/random_start_scale.h"

#include "engine/core/random.h"
#include "engine/scene/transform.h"

namespace game {

void RandomStartScale::OnStart() {
    const float factor = engine::Random::Range(minRandomScaleFactor, maxRandomScaleFactor);
    GetTransform().SetLocalScale(GetTransform().LocalScale() * factor);
}

} // namespace game
