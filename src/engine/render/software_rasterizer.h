#pragma once

#include <SDL_blendmode.h>
#include <SDL_render.h>

#include <cstdint>
#include <vector>

#include "engine/render/render_types.h"

namespace engine {

/// 32-bit ARGB pixels (0xAARRGGBB), rows pitch pixels apart.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

/// Read-only 32-bit ARGB pixels of a texture.
struct PixelSource {
    const uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

/// True for SDL's software renderer, whose screen and textures lie in memory the rasteriser can reach.
bool IsSoftwareRenderer(SDL_Renderer* renderer);

/// A texture's pixels and successively halved copies of them, so that a texture drawn small is read from a copy of
/// about its drawn size: smoother, and kinder to the cache than skipping across a large image.
class MipChain {
public:
    /// Copies width x height ARGB pixels (rows pitch pixels apart) and builds the smaller levels down to 1 x 1.
    MipChain(const uint32_t* pixels, int pitch, int width, int height);
    /// Level 0 is the full image; each further level halves both sides (rounding up).
    const PixelSource& Level(int level) const { return levels_[static_cast<size_t>(level)]; }
    int LevelCount() const { return static_cast<int>(levels_.size()); }

private:
    std::vector<std::vector<uint32_t>> storage_;
    std::vector<PixelSource> levels_;
};

/// Fills triangles straight into 32-bit ARGB memory: solid, with per-vertex colours, or textured (nearest texel,
/// multiplied by the vertex colour), with SDL's four blend modes and SDL's blend equations.
///
/// A pixel belongs to a triangle when its centre lies inside it, left and top edges included, right and bottom
/// edges excluded, so triangles that share an edge never both draw a pixel. Every pixel's coverage, colour and texel
/// come from the whole triangle: a clip only narrows which pixels are visited, so a shape drawn in pieces through
/// several clips gives exactly the pixels it gives drawn whole.
class SoftwareRasterizer {
public:
    /// Draws indexCount / 3 triangles over vertices within clip (which must lie inside target), textured from the
    /// level of texture that best matches each triangle's size on screen, or solid when texture is null.
    static void DrawTriangles(const PixelTarget& target, const PixelRect& clip, const SDL_Vertex* vertices,
                              const int* indices, int indexCount, const MipChain* texture, SDL_BlendMode blend);
    /// Sets every pixel of rect (which must lie inside target) to argb.
    static void FillRect(const PixelTarget& target, const PixelRect& rect, uint32_t argb);
};

} // namespace engine
