/*
 * Draws an angle between the two bounds and sets it as the whole rotation, so earlier x and y
 * tilts are lost.
 */
#include "behaviours/random_start_rotation_dimension.h"

#include "engine/core/random.h"
#include "engine/scene/transform.h"

namespace game {

void RandomStartRotationDimension::OnStart() {
    const float degrees = engine::Random::Range(minZRotation, maxZRotation);
    GetTransform().SetRotation(engine::AngleAxis(degrees, engine::Vec3(0, 0, 1)));
}

} // namespace game
