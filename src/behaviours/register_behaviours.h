#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the generic movement, rotation, lifetime, appearance, random-start and app-wide behaviours.
void RegisterBehaviours(engine::Registry& registry);

} // namespace game
