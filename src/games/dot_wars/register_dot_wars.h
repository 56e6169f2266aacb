#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the components of Dot wars.
void RegisterDotWars(engine::Registry& registry);

} // namespace game
