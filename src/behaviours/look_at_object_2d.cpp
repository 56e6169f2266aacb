/*
 * Converts the direction to the target into an angle about z, adds the offset and sets it as the
 * whole rotation. A target straight above gives 90 degrees before the offset.
 */
#include "behaviours/look_at_object_2d.h"

#include "behaviours/scene_data_fault.h"
#include "engine/scene/object.h"

#include <cmath>

namespace game {

void LookAtObject2D::OnUpdate() {
    engine::Object* target = lookAtObject.Get();
    if (target == nullptr) {
        ThrowMissingPart("lookAtObject");
    }
    const engine::Vec3 d = target->GetTransform().Position() - GetTransform().Position();
    const float degrees = glm::degrees(std::atan2(d.y, d.x)) + angleOffset;
    GetTransform().SetRotation(engine::AngleAxis(degrees, engine::Vec3(0, 0, 1)));
}

} // namespace game
