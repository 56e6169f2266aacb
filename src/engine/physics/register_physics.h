#pragma once

namespace engine {

class Registry;

/// Registers the 2D and 3D physics components (bodies and colliders) with their fields and enumerations.
void RegisterPhysics(Registry& registry);

} // namespace engine
