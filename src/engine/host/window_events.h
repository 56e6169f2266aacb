#pragma once

namespace engine {

class World;
class RenderDevice;

/// Handles every event the window received since the last call: the device sees each first, a size or display
/// change attaches the world's presentation again (a display change also re-rasterises pictures for the new pixel
/// density), and input reaches the world's InputSystem. Returns false once the window was asked to close.
bool PumpWindowEvents(World& world, RenderDevice& device);

/// True once the process was asked to stop (SIGINT or SIGTERM, which SDL turns into a quit event) where no window
/// pumps events, as in a headless run; the other events waiting are dropped. False when SDL's events do not run
/// (the signals then end the process as usual).
bool QuitSignalled();

} // namespace engine
