#include "input_hook.h"

#include <SDL_events.h>

#include "engine/scene/world.h"

namespace app {

EventHook MakeInputEventHook(engine::World& world) {
    // Input is not attached yet: events are dropped here until the input system is connected.
    (void)world;
    return [](const SDL_Event&) {};
}

} // namespace app
