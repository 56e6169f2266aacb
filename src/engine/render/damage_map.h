#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_types.h"

namespace engine {

/// Which part of the screen a frame changes: square cells over the output, each holding a digest of everything
/// drawn over it in order (geometry, colours, textures, the clip it was drawn under). A cell whose digest differs
/// from the last frame's shows something else now; every other cell would come out pixel for pixel the same, so a
/// window that keeps its last picture only needs to draw again inside the changed cells.
class DamageMap {
public:
    /// Side of a cell in pixels.
    static constexpr int kCell = 32;

    /// Starts a frame over an output of size pixels; a new size makes the whole output changed.
    void Begin(glm::ivec2 size);
    /// Sets where later marks land: origin is the viewport's top-left in output pixels, clip the rectangle (in
    /// output pixels) outside which nothing is drawn, and offscreen true while drawing goes into another picture.
    void SetContext(glm::ivec2 origin, const PixelRect& clip, bool offscreen);
    /// Mixes a triangle (in viewport pixels) and the digest of what it draws into the cells under it.
    void MarkTriangle(Vec2 a, Vec2 b, Vec2 c, uint64_t digest);
    /// Mixes a filled rectangle of the current clip (a clear) into the cells under it.
    void MarkClear(uint64_t digest);
    /// Makes the whole output changed this frame (a picture drawn elsewhere and shown here has changed).
    void MarkAllChanged() { allChanged_ = true; }
    /// Ends the frame: the smallest cell-aligned rectangle, inside the output, holding every changed cell (empty
    /// when nothing changed). The frame becomes the one the next is compared with.
    PixelRect Finish();
    /// Pixels the frame covered on the output, counting every layer (a shape over another counts twice): what
    /// drawing all of it costs a driver that fills on the CPU. Read after Finish; reset by Begin.
    double CoveredPixels() const { return covered_; }
    /// Forgets the last frame, so that the next one counts as changed everywhere.
    void Forget() { havePrevious_ = false; }

private:
    void MarkBox(float left, float top, float right, float bottom, uint64_t digest, double area);

    glm::ivec2 size_{0, 0};
    int columns_ = 0;
    int rows_ = 0;
    std::vector<uint64_t> cells_;
    std::vector<uint64_t> previous_;
    bool havePrevious_ = false;
    bool allChanged_ = false;
    glm::ivec2 origin_{0, 0};
    PixelRect clip_;
    uint64_t contextDigest_ = 0;
    bool offscreen_ = false;
    uint64_t offscreenDigest_ = 0;
    uint64_t previousOffscreen_ = 0;
    double covered_ = 0.0;
};

} // namespace engine
