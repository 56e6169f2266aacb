#pragma once

namespace engine {

class Registry;

/// Registers every component type the engine itself provides (physics, graphics, UI, input, animation, audio).
void RegisterEngineComponents(Registry& registry);

} // namespace engine
