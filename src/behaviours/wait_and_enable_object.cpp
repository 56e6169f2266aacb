/*
 * Waits once in a coroutine, on the game clock or the real one, then switches the whole list on in
 * order.
 */
#include "behaviours/wait_and_enable_object.h"

#include "behaviours/scene_data_fault.h"
#include "engine/scene/object.h"

namespace game {

void WaitAndEnableObject::OnStart() {
    StartRoutine(WaitAndEnable());
}

engine::Routine WaitAndEnableObject::WaitAndEnable() {
    if (useRealtime) {
        co_await engine::WaitForSecondsRealtime(waitingTime);
    } else {
        co_await engine::WaitForSeconds(waitingTime);
    }
    for (const engine::Ref<engine::Object>& entry : objectsToEnable) {
        engine::Object* object = entry.Get();
        if (object == nullptr) {
            // The throw ends the loop: objects before the empty entry are already on, those after
            // it are left untouched.
            ThrowMissingPart("objectsToEnable entry");
        }
        object->SetActive(true);
    }
}

} // namespace game
