/*
 * Moves SDL events into the engine. With a window, PumpWindowEvents empties the queue and passes
 * each event through the device, the presentation, the pause notice and the input system in that
 * order. Without one, QuitSignalled only looks for a quit request and discards the rest.
 */
#include "engine/host/window_events.h"

#include "engine/graphics/render_system.h"
#include "engine/host/application_pause.h"
#include "engine/host/presentation.h"
#include "engine/input/input_system.h"
#include "engine/render/render_device.h"
#include "engine/scene/world.h"

#include <SDL.h>

namespace engine {

bool PumpWindowEvents(World& world, RenderDevice& device) {
    RenderSystem& render = world.GetSystem<RenderSystem>();
    InputSystem& input = world.GetSystem<InputSystem>();
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            // The loop goes on after a quit, so events queued behind it are still delivered.
            open = false;
        }
        device.HandleEvent(event);
        if (event.type == SDL_WINDOWEVENT) {
            const bool displayChanged = event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED;
            if (displayChanged && render.Textures() != nullptr) {
                render.Textures()->SetDisplayScale(device.DisplayScale());
            }
            // The device has already handled the event, so the attach reads its current output
            // size and scale.
            if (displayChanged || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                AttachPresentation(world, &device);
            }
        }
        // Losing the focus is how the desktop shows the game going to the background (the store page opens in
        // the browser); a phone sends the app events.
        if ((event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ||
            event.type == SDL_APP_DIDENTERBACKGROUND) {
            SendApplicationPause(world, true);
        } else if ((event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ||
                   event.type == SDL_APP_DIDENTERFOREGROUND) {
            SendApplicationPause(world, false);
        }
        input.HandleEvent(event);
    }
    return open;
}

bool QuitSignalled() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return false;
    }
    // Pumping first brings pending signals into the queue, and the quit test must come before the
    // flush that removes it. A quit is thus reported by one call only, and the caller has to act
    // on it.
    SDL_PumpEvents();
    const bool quit = SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return quit;
}

} // namespace engine
