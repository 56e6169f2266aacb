/*
 * Hands the registry to the engine's registration function and adds nothing further.
 */
#include "core/game_components.h"

#include "engine/engine_components.h"
#include "engine/scene/registry.h"

namespace game {

void RegisterAllComponents(engine::Registry& registry) { engine::RegisterEngineComponents(registry); }

} // namespace game
