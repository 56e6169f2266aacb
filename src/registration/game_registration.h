#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers every component type a scene file may name: the engine's and every game subsystem's; the one list a
/// new game joins.
void RegisterAllComponents(engine::Registry& registry);

} // namespace game
