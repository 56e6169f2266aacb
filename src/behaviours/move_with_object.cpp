/*
 * Start records the x and y offsets from the target; each update adds them to the target's
 * position on the permitted axes and leaves z alone.
 */
#include "behaviours/move_with_object.h"

#include "behaviours/scene_data_fault.h"
#include "engine/scene/object.h"

namespace game {

void MoveWithObject::OnStart() {
    engine::Object* target = targetTransform.Get();
    if (target == nullptr) {
        ThrowMissingPart("targetTransform");
    }
    const engine::Vec3 own = GetTransform().Position();
    const engine::Vec3 followed = target->GetTransform().Position();
    xOffset = own.x - followed.x;
    yOffset = own.y - followed.y;
}

void MoveWithObject::OnUpdate() {
    engine::Object* target = targetTransform.Get();
    // Unlike OnStart, an update without a target leaves the object where it is.
    if (target == nullptr || !isFollowing) {
        return;
    }
    const engine::Vec3 followed = target->GetTransform().Position();
    engine::Vec3 position = GetTransform().Position();
    // Switching an axis back on snaps the object to its recorded offset.
    if (canMoveHorizontally) {
        position.x = followed.x + xOffset;
    }
    if (canMoveVertically) {
        position.y = followed.y + yOffset;
    }
    GetTransform().SetPosition(position);
}

} // namespace game
