/*
 * Draws x and y separately and shifts along the object's own axes, so a turned object moves along
 * its turned axes.
 */
#include "behaviours/random_start_translation.h"

#include "engine/core/random.h"
#include "engine/scene/transform.h"

namespace game {

void RandomStartTranslation::OnStart() {
    const float x = engine::Random::Range(-4.0f, 4.0f);
    const float y = engine::Random::Range(-4.0f, 4.0f);
    GetTransform().Translate(engine::Vec3(x, y, 0), engine::Space::Self);
}

} // namespace game
