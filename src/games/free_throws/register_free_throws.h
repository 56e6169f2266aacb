#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the free-throw components.
void RegisterFreeThrows(engine::Registry& registry);

} // namespace game
