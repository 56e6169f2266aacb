/*
 * Sets a turn of 0 to 359 degrees about z as the whole rotation, replacing the earlier one.
 */
#include "behaviours/random_start_rotation.h"

#include "engine/core/random.h"
#include "engine/scene/transform.h"

namespace game {

void RandomStartRotation::OnStart() {
    const auto degrees = static_cast<float>(engine::Random::Range(0, 360));
    GetTransform().SetRotation(engine::AngleAxis(degrees, engine::Vec3(0, 0, 1)));
}

} // namespace game
