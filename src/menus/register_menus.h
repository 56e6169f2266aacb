#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the scene-flow and menu components (loading, random games, back key, player-count menu, menu look,
/// start-up notices, sliding panels) and the menus' state behaviours.
void RegisterMenus(engine::Registry& registry);

} // namespace game
