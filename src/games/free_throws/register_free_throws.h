#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the free-throw components and the spawn-position marker their balls wait on.
void RegisterFreeThrows(engine::Registry& registry);

} // namespace game
