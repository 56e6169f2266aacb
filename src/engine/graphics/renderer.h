#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Camera;
class RenderSystem;
class Renderer2D;
class TextRenderer;
class TextureCache;
struct CameraView;

/// What a renderer needs to draw itself through one camera. Geometry goes to the 2D renderer in output pixels.
struct RenderContext {
    RenderSystem& system;         ///< Owner of caches shared by all renderers.
    Renderer2D& renderer;         ///< Batched drawing in output pixels (identity transform).
    TextureCache& textures;       ///< Shared pictures.
    TextRenderer& text;           ///< Shared text cache.
    const Camera& camera;         ///< The camera being drawn.
    const CameraView& view;       ///< Its mapping of world to pixels this frame.
    std::vector<Vec2>& positions; ///< Scratch buffer, empty on entry; reused between renderers.
    std::vector<Color>& colors;   ///< Scratch buffer, empty on entry.
    std::vector<int>& indices;    ///< Scratch buffer, empty on entry.
    std::vector<Vec2>& uvs;       ///< Scratch buffer, empty on entry.
};

/// Base of every component that draws into the world through the cameras. Renderers are drawn per camera sorted
/// by sorting layer, then sortingOrder, then farthest first along the camera's viewing direction.
class Renderer : public Component {
public:
    std::string sortingLayerName =
        "Default";        ///< One of the render system's sorting layers; unknown names draw as Default.
    int sortingOrder = 0; ///< Order within the sorting layer: higher draws later (on top).
    /// Drawn once into its camera's cached picture and no more each frame (see CachedLayer): set it on a renderer
    /// that will not change again, such as a finished trail piece. The picture is drawn where the first cached
    /// renderer sorts, so cached renderers should share a sorting layer and order.
    bool cacheInLayer = false;

    /// Registers with the render system; subclasses overriding it must call it.
    void OnEnable() override;
    /// Leaves the render system; subclasses overriding it must call it.
    void OnDisable() override;

    /// Draws through context's camera; called only while active and enabled.
    virtual void Draw(RenderContext& context) = 0;
    /// World point whose depth along the viewing direction orders renderers of equal layer and order.
    virtual Vec3 SortingPoint() const;

    /// The system's sorting-layer index of sortingLayerName, cached while the name and the layer list stay.
    int SortingLayerIndex(const RenderSystem& system);
    /// Order in which renderers were enabled, the last tie-break.
    uint64_t EnableSequence() const { return enableSequence_; }

private:
    uint64_t enableSequence_ = 0;
    std::string cachedLayerName_;
    int cachedLayerIndex_ = 0;
    uint64_t cachedLayerEpoch_ = 0;
};

} // namespace engine
