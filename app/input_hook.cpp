#include "input_hook.h"

#include <SDL_events.h>

#include "engine/input/input_system.h"
#include "engine/scene/world.h"

namespace app {

EventHook MakeInputEventHook(engine::World& world) {
    engine::InputSystem& input = world.GetSystem<engine::InputSystem>();
    return [&input](const SDL_Event& event) { input.HandleEvent(event); };
}

} // namespace app
