#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the multi-target camera, the camera widening, the arena borders and the followers.
void RegisterCamera(engine::Registry& registry);

} // namespace game
