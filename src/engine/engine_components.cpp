/*
 * Passes one registry to the registration function of each of the six engine subsystems in a fixed
 * order, so a subsystem has its component types known only once it is called here.
 */
#include "engine/engine_components.h"

#include "engine/animation/register_animation.h"
#include "engine/audio/register_audio_engine.h"
#include "engine/graphics/register_graphics.h"
#include "engine/input/register_input.h"
#include "engine/physics/register_physics.h"
#include "engine/scene/registry.h"
#include "engine/ui/register_ui.h"

namespace engine {

void RegisterEngineComponents(Registry& registry) {
    RegisterPhysics(registry);
    RegisterGraphics(registry);
    RegisterUi(registry);
    RegisterInput(registry);
    RegisterAnimation(registry);
    RegisterAudioEngine(registry);
}

} // namespace engine
