#pragma once

#include "engine/graphics/camera.h"
#include "engine/render/coverage_grid.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace engine {

class Renderer;

/// One camera's picture of the renderers that asked to be cached (Renderer::cacheInLayer): they are drawn once into
/// an output-sized texture, which is then drawn each frame in one quad, so that a scene that keeps adding finished
/// pieces (a snake's trail) costs the same to draw at its end as at its start. A renderer cached since the last
/// frame is drawn on top of the picture; a view or output change, or a cached renderer that left or stopped being
/// cached, redraws the picture from all of them in their drawing order. The picture is drawn back over only the
/// cells its pieces touched (see CoverageGrid), without smoothing since it maps one texel to one pixel.
struct CachedLayer {
    std::unique_ptr<Texture> texture;
    CameraView view;
    glm::ivec2 outputSize{0, 0};
    std::unordered_set<const Renderer*> drawn;
    /// Renderers cached now, in drawing order; gathered each frame.
    std::vector<Renderer*> current;
    /// Counts the picture's changes, for the frame signature.
    uint64_t version = 0;
    bool stale = true;
    /// Cells of the picture that its pieces touched.
    CoverageGrid coverage;
    /// The quads drawing the picture's touched cells back, in output pixels, for coverage's version meshVersion.
    std::vector<Vec2> meshPositions;
    std::vector<Vec2> meshUvs;
    std::vector<int> meshIndices;
    uint64_t meshVersion = 0;

    /// True when the picture must be redrawn from scratch for view and outputSize.
    bool NeedsRebuild(const CameraView& frameView, glm::ivec2 frameOutput) const;
    /// Renderers of current not yet in the picture.
    std::vector<Renderer*> Missing() const;
    /// Brings the mesh up to date with coverage.
    void UpdateMesh();
};

} // namespace engine
