#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_types.h"

namespace engine {

/// Which parts of a picture drawing has touched: square cells over the picture, marked by the bounding boxes of the
/// triangles drawn into it. A picture that is mostly transparent (a cached layer) is then drawn back over only the
/// cells that hold something, which spares a GL driver on the CPU from blending the empty rest.
class CoverageGrid {
public:
    /// Side of a cell in pixels.
    static constexpr int kCell = 32;

    /// Empties every cell of a picture of size pixels.
    void Reset(glm::ivec2 size);
    /// Marks the cells under the bounding box of a triangle in picture pixels (y down).
    void MarkTriangle(Vec2 a, Vec2 b, Vec2 c);
    /// True when no cell is marked.
    bool Empty() const { return marked_ == 0; }
    /// Grows with every change, so a caller knows when rectangles it derived are stale.
    uint64_t Version() const { return version_; }
    /// Rectangles in pixels, inside the picture, that together cover every marked cell and nothing else: runs of
    /// marked cells in a row, joined with the same run in the rows below.
    std::vector<PixelRect> Rectangles() const;

private:
    glm::ivec2 size_{0, 0};
    int columns_ = 0;
    int rows_ = 0;
    std::vector<uint8_t> cells_;
    int marked_ = 0;
    uint64_t version_ = 0;
};

} // namespace engine
