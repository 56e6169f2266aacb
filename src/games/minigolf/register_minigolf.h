#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the minigolf components.
void RegisterMinigolf(engine::Registry& registry);

} // namespace game
