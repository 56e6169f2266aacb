#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the cannon-duel components: the guns, the shoot-out cannon and the computer players.
void RegisterCannonDuels(engine::Registry& registry);

} // namespace game
