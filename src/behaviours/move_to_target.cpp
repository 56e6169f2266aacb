/*
 * Reads the target's position afresh on each update and steps towards it by at most speed *
 * deltaTime, so a moving target bends the path.
 */
#include "behaviours/move_to_target.h"

#include "behaviours/scene_data_fault.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"

namespace game {

void MoveToTarget::OnUpdate() {
    engine::Object* followed = target.Get();
    if (followed == nullptr) {
        ThrowMissingPart("target");
    }
    engine::Transform& transform = GetTransform();
    transform.SetPosition(
        engine::MoveTowards(transform.Position(), followed->GetTransform().Position(), speed * GetTime().deltaTime));
}

} // namespace game
