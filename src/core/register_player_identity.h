#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the player identity, colour, player-count switch, scoring contact and health components.
void RegisterPlayerIdentity(engine::Registry& registry);

} // namespace game
