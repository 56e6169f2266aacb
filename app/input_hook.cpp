/*
 * Routes window events into the world: wheel movement goes to one system, and every event, wheel
 * included, to another.
 */
#include "input_hook.h"

#include <SDL_events.h>

#include "engine/input/input_system.h"
#include "engine/scene/world.h"
#include "menus/mouse_wheel.h"

namespace app {

EventHook MakeInputEventHook(engine::World& world) {
    engine::InputSystem& input = world.GetSystem<engine::InputSystem>();
    game::MouseWheel& wheel = world.GetSystem<game::MouseWheel>();
    // The hook keeps references into the world, so it must not be called once the world is
    // destroyed.
    return [&input, &wheel](const SDL_Event& event) {
        if (event.type == SDL_MOUSEWHEEL) {
            const float steps = event.wheel.preciseY;
            // A flipped wheel reports opposite signs, so -1.5 is counted as 1.5.
            wheel.AddSteps(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps);
        }
        input.HandleEvent(event);
    };
}

} // namespace app
