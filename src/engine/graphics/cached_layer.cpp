/*
 * Decides whether a cached picture can be kept, which renderers still have to be added to it, and
 * which quads draw it back. The list of current renderers must be gathered before NeedsRebuild or
 * Missing is asked, since both compare it with the set already drawn. UpdateMesh turns the
 * coverage rectangles into triangles, so it belongs after the coverage has changed.
 */
#include "engine/graphics/cached_layer.h"

namespace engine {

namespace {

// Floats are compared exactly, so even the smallest camera movement counts as a new view.
bool SameView(const CameraView& a, const CameraView& b) {
    return a.position == b.position && a.right == b.right && a.up == b.up && a.forward == b.forward &&
           a.size == b.size && a.pixelsPerUnit == b.pixelsPerUnit && a.pixelRect == b.pixelRect;
}

} // namespace

bool CachedLayer::NeedsRebuild(const CameraView& frameView, glm::ivec2 frameOutput) const {
    if (stale || texture == nullptr || outputSize != frameOutput || !SameView(view, frameView)) {
        return true;
    }
    // Every renderer in the picture must still be cached; RenderSystem marks the layer stale when one leaves.
    size_t stillDrawn = 0;
    // With A and B drawn and A and C current, the count is 1 against 2 and forces a rebuild; a
    // newcomer alone does not.
    for (const Renderer* renderer : current) {
        stillDrawn += drawn.count(renderer);
    }
    return stillDrawn != drawn.size();
}

std::vector<Renderer*> CachedLayer::Missing() const {
    std::vector<Renderer*> missing;
    for (Renderer* renderer : current) {
        if (drawn.count(renderer) == 0) {
            missing.push_back(renderer);
        }
    }
    return missing;
}

void CachedLayer::UpdateMesh() {
    if (meshVersion == coverage.Version() && !meshIndices.empty()) {
        return;
    }
    meshVersion = coverage.Version();
    meshPositions.clear();
    meshUvs.clear();
    meshIndices.clear();
    if (outputSize.x <= 0 || outputSize.y <= 0) {
        return;
    }
    const Vec2 size{static_cast<float>(outputSize.x), static_cast<float>(outputSize.y)};
    for (const PixelRect& rect : coverage.Rectangles()) {
        const int base = static_cast<int>(meshPositions.size());
        const float x0 = static_cast<float>(rect.x);
        const float y0 = static_cast<float>(rect.y);
        const float x1 = static_cast<float>(rect.x + rect.w);
        const float y1 = static_cast<float>(rect.y + rect.h);
        const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (const Vec2& corner : corners) {
            meshPositions.push_back(corner);
            // Pixel corners become 0..1 texture coordinates: x = 480 in a 1920 wide output gives
            // 0.25.
            meshUvs.push_back(corner / size);
        }
        // Two triangles share the quad's first corner; the second rectangle has base 4 and adds 4,
        // 5, 6, 4, 6, 7.
        meshIndices.insert(meshIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

} // namespace engine
