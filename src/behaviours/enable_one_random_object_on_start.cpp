/*
 * Draws one index, then walks the whole list and sets each entry active only where its index
 * matches.
 */
#include "behaviours/enable_one_random_object_on_start.h"

#include "behaviours/scene_data_fault.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"

namespace game {

void EnableOneRandomObjectOnStart::OnCreate() {
    if (availableObjects.empty()) {
        return;
    }
    const int chosen = engine::Random::Range(0, static_cast<int>(availableObjects.size()));
    // With three entries and a draw of 1, the states become off, on, off.
    for (size_t i = 0; i < availableObjects.size(); ++i) {
        engine::Object* object = availableObjects[i].Get();
        if (object == nullptr) {
            ThrowMissingPart("availableObjects entry");
        }
        object->SetActive(static_cast<int>(i) == chosen);
    }
}

} // namespace game
