#pragma once

namespace engine {

class Registry;

/// Registers the input module's scene types (the input system itself is created on demand through the world).
void RegisterInput(Registry& registry);

} // namespace engine
