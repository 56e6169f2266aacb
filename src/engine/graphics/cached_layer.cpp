#include "engine/graphics/cached_layer.h"

namespace engine {

namespace {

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

} // namespace engine
