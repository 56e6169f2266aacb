#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the six football game's components.
void RegisterSixFootball(engine::Registry& registry);

} // namespace game
