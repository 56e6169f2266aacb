#pragma once

#include <memory>

#include "engine/render/screen_capture.h"

namespace engine {

class Texture;
class World;

/// Turns decoded pixels into a texture on the world's render device. Null when no device is attached (pure
/// headless runs draw nothing) or when the device refuses the pixels, never the magenta stand-in.
std::shared_ptr<Texture> UploadPicture(World& world, const PixelImage& pixels);

} // namespace engine
