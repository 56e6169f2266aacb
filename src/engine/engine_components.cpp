#include "engine/engine_components.h"

#include "engine/scene/registry.h"

namespace engine {

void RegisterEngineComponents(Registry& registry) { (void)registry; }

} // namespace engine
