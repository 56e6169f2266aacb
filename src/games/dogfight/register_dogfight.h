#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the Dogfight components.
void RegisterDogfight(engine::Registry& registry);

} // namespace game
