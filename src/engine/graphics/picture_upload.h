#pragma once

#include <memory>

#include "engine/render/screen_capture.h"

namespace engine {

class Camera;
class Texture;
class World;

/// Turns decoded pixels into a texture on the world's render device. Null when no device is attached (pure
/// headless runs draw nothing) or when the device refuses the pixels, never the magenta stand-in.
std::shared_ptr<Texture> UploadPicture(World& world, const PixelImage& pixels);

/// The last frame shown on the world's screen; empty when nothing draws.
PixelImage CaptureScreenPicture(World& world);

/// What the camera sees, drawn off screen at the screen's size; empty when nothing draws.
PixelImage CaptureCameraPicture(World& world, Camera& camera);

/// Screen size in pixels (the fallback size when nothing draws).
glm::ivec2 ScreenPictureSize(World& world);

} // namespace engine
