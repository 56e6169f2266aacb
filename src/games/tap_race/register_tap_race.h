#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the tap race's components.
void RegisterTapRace(engine::Registry& registry);

} // namespace game
