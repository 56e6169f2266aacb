#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the on-screen player controls, their handlers, touch picking and the seat layout.
void RegisterPlayerInput(engine::Registry& registry);

} // namespace game
