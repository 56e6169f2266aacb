#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the snake-curves components.
void RegisterSnakeCurves(engine::Registry& registry);

} // namespace game
