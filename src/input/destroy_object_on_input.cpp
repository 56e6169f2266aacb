/*
 * Destroys its own object in the first update that finds any input held down.
 */
#include "input/destroy_object_on_input.h"

#include "engine/input/input_system.h"
#include "engine/scene/world.h"

namespace game {

void DestroyObjectOnInput::OnUpdate() {
    if (GetWorld().GetSystem<engine::InputSystem>().AnyInputHeld()) {
        GetWorld().Destroy(GetObject());
    }
}

} // namespace game
