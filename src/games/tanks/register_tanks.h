#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the Tanks components (and the path layer the shells follow).
void RegisterTanks(engine::Registry& registry);

} // namespace game
