#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the wave spawners, the spawn-position marker and the pieces of the wave games.
void RegisterWaves(engine::Registry& registry);

} // namespace game
