#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/render_types.h"

struct SDL_Renderer;

namespace engine {

/// Tightly packed 8-bit RGBA pixels, top row first.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; ///< width * height * 4 bytes.

    /// True when there are no pixels.
    bool Empty() const { return width <= 0 || height <= 0; }
};

/// Reads the pixels of the current render target (the screen, or an off-screen texture), or of area within it.
/// Empty after an error line when the renderer refuses.
PixelImage ReadPixels(SDL_Renderer* renderer, const PixelRect* area = nullptr);
/// Writes an image as a PNG file, replacing an earlier one; false after an error line.
bool SavePng(const PixelImage& image, const std::string& path);
/// Reads a PNG (or any format SDL_image knows) into RGBA; false after an error line.
bool LoadImageFile(const std::string& path, PixelImage& out);

/// Outcome of comparing two images.
struct ImageDiff {
    bool sameSize = false;      ///< Both images have the same width and height.
    size_t differingPixels = 0; ///< Pixels with some channel off by more than the tolerance.
    size_t totalPixels = 0;     ///< Pixels compared.
    int maxChannelDelta = 0;    ///< Largest difference of any channel, 0..255.
    bool passed = false;        ///< Same size and differing pixels within the allowed fraction.
};

/// Compares pixel by pixel: a pixel differs when any channel differs by more than tolerance (0..255); the images
/// match when at most maxDifferingFraction (0..1) of the pixels differ.
ImageDiff CompareImages(const PixelImage& a, const PixelImage& b, int tolerance, double maxDifferingFraction);

} // namespace engine
