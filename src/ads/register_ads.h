#pragma once

namespace engine {
class Registry;
}

namespace game {

/// Registers the ad scheduler, its scene components and the simulated networks' screen.
void RegisterAds(engine::Registry& registry);

} // namespace game
