#include "engine/engine_components.h"

#include "engine/graphics/register_graphics.h"
#include "engine/scene/registry.h"

namespace engine {

void RegisterEngineComponents(Registry& registry) { RegisterGraphics(registry); }

} // namespace engine
