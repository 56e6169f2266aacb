#pragma once

namespace engine {

class World;
class RenderDevice;

/// Connects a world to a drawing device: world cameras first, then the user interface on top, and pointer input
/// sized to the device's output. Call again after the device's output size changes; null detaches.
void AttachPresentation(World& world, RenderDevice* device);

} // namespace engine
