/*
 * Moves its transform to the end again on every update.
 */
#include "behaviours/keep_as_last_transform_sibling.h"

#include "engine/scene/transform.h"

namespace game {

void KeepAsLastTransformSibling::OnUpdate() {
    GetTransform().SetAsLastSibling();
}

} // namespace game
