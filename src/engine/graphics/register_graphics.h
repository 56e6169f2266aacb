#pragma once

namespace engine {

class Registry;

/// Registers the cameras and renderers (Camera, SpriteRenderer, LineRenderer, MeshFilter, MeshRenderer,
/// ParticleSystem, TextMesh) and their enumerations.
void RegisterGraphics(Registry& registry);

} // namespace engine
