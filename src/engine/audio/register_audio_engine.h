#pragma once

namespace engine {

class Registry;

/// Registers the engine's sound components (AudioSource).
void RegisterAudioEngine(Registry& registry);

} // namespace engine
