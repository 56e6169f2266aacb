#pragma once

#include <functional>

union SDL_Event;

namespace engine {
class World;
}

namespace app {

/// Receives every SDL event of the window, after the app's own handling (quit, F11, resize).
using EventHook = std::function<void(const SDL_Event&)>;

/// The hook through which window events reach the world's input handling.
EventHook MakeInputEventHook(engine::World& world);

} // namespace app
