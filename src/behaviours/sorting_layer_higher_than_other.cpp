/*
 * Copies the other sprite's layer and takes its order plus one, so 4 there gives 5 here. This
 * happens once, on start; later changes to the other sprite are not followed.
 */
#include "behaviours/sorting_layer_higher_than_other.h"

#include "behaviours/scene_data_fault.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/object.h"

namespace game {

void SortingLayerHigherThanOther::OnStart() {
    auto* own = GetComponent<engine::SpriteRenderer>();
    if (own == nullptr) {
        ThrowMissingPart("SpriteRenderer");
    }
    const engine::SpriteRenderer* other = otherRenderer.Get();
    if (other == nullptr) {
        ThrowMissingPart("otherRenderer");
    }
    own->sortingLayerName = other->sortingLayerName;
    own->sortingOrder = other->sortingOrder + 1;
}

} // namespace game
