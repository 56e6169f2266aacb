#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/cached_layer.h"
#include "engine/render/damage_map.h"
#include "engine/render/renderer2d.h"
#include "engine/render/screen_capture.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/world_system.h"

namespace engine {

class Camera;
class Object;
class RenderDevice;
class RenderTexture;
class Renderer;
struct RenderContext;
class World;

/// Draws the world every frame: each enabled camera in depth order (cameras with a target texture first), then
/// the registered overlays (the user interface) over the whole output. Without a device it draws nothing, so
/// pure headless runs cost no drawing; renderers and cameras still register and convert coordinates.
class RenderSystem : public WorldSystem {
public:
    /// Signature of an overlay: the 2D renderer (identity transform, pixels from the top-left) and the output size.
    using Overlay = std::function<void(Renderer2D& renderer, int outputWidth, int outputHeight)>;

    /// Created by World::GetSystem<RenderSystem>().
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Attaches the device to draw on (null detaches); the device must outlive this system or be detached first.
    void SetDevice(RenderDevice* device);
    /// The device drawn on, or null.
    RenderDevice* Device() const { return device_; }
    /// The batched 2D renderer, null without a device.
    Renderer2D* Renderer() const { return renderer_.get(); }
    /// The picture cache (rooted at the world's asset folder), null without a device.
    TextureCache* Textures() const { return textures_.get(); }
    /// The text cache, null without a device.
    TextRenderer* Text() const { return text_.get(); }
    /// Screen size in pixels: the device's output, else the size set by SetFallbackScreenSize (1920 x 1080).
    glm::ivec2 ScreenSize() const;
    /// Screen size reported while no device is attached.
    void SetFallbackScreenSize(glm::ivec2 size) { fallbackScreenSize_ = size; }

    /// Background, Default, Foreground, UI.
    static std::vector<std::string> DefaultSortingLayers();
    /// Replaces the ordered sorting layers (first drawn first); an empty list restores the default.
    void SetSortingLayers(std::vector<std::string> names);
    /// The ordered sorting layers.
    const std::vector<std::string>& SortingLayers() const { return sortingLayers_; }
    /// Index of a sorting layer; an unknown name gives Default's index with one error line per name.
    int SortingLayerIndex(const std::string& name, const Object* who = nullptr) const;
    /// Grows whenever the layer list changes, so renderers know their cached index is stale.
    uint64_t SortingLayerEpoch() const { return sortingLayerEpoch_; }

    /// Adds an overlay drawn after every camera, in the order added; returns its id for RemoveOverlay.
    int AddOverlay(Overlay overlay);
    /// Removes an overlay by id; unknown ids are ignored.
    void RemoveOverlay(int id);

    /// Draws the frame (cameras, then overlays); it is shown at the end of the frame. A window skips a frame that
    /// would show the same picture as the one it shows (see FrameSignature); headless devices draw every frame.
    void OnRender(World& world) override;
    /// Shows the frame drawn in OnRender.
    void OnFrameEnd(World& world) override;
    /// Runs after other systems' render calls.
    int Order() const override { return 1000; }

    /// Draws every camera and overlay into the screen now without showing it; nothing without a device.
    void RenderFrame();
    /// Draws one camera now into its target texture, or into its viewport on the current output.
    void RenderCamera(Camera& camera);
    /// Renders camera once into a fresh off-screen texture of the camera's pixel size on screen and fills pixels
    /// (when given) with what it drew; the camera's own target is restored. The texture is null without a device.
    std::shared_ptr<RenderTexture> RenderCameraToTexture(Camera& camera, PixelImage* pixels = nullptr);
    /// The pixels of a render texture (empty if it was never drawn or there is no device).
    PixelImage ReadPixels(RenderTexture& texture);
    /// The pixels of the frame being drawn or, after it was shown, of the last frame (a window draws it again);
    /// empty without a device.
    PixelImage CaptureFrame();
    /// Draw counters of the last frame.
    const DrawStats& LastFrameStats() const { return lastStats_; }
    /// True when the last OnRender drew nothing because the window already showed its picture.
    bool LastFrameSkipped() const { return lastSkipped_; }
    /// Turns drawing only what changed on or off (on by default for windows, unless PARTY_FULL_REDRAW=1): each
    /// frame is rehearsed, compared cell by cell with the last one (DamageMap), and drawn again only inside the
    /// changed cells into a picture the device keeps, which is then shown. While frames keep changing most of
    /// the screen, or draw little over it, they go straight to it without a rehearsal.
    void SetPartialRedraw(bool on);
    /// True while drawing only what changed.
    bool PartialRedraw() const { return partialRedraw_; }

    /// A white copy of a picture keeping its alpha, rasterised at rasterHeight (SVG); null when it cannot load.
    const Texture* Silhouette(const std::string& path, int rasterHeight);

    /// Called by a camera when it is enabled.
    void AddCamera(Camera& camera);
    /// Called by a camera when it is disabled or destroyed.
    void RemoveCamera(Camera& camera);
    /// Called by a renderer when it is enabled.
    void AddRenderer(engine::Renderer& renderer);
    /// Called by a renderer when it is disabled or destroyed.
    void RemoveRenderer(engine::Renderer& renderer);
    /// Registered cameras, in the order they were enabled.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    /// Registered renderers (unordered).
    const std::vector<engine::Renderer*>& Renderers() const { return renderers_; }

private:
    struct DrawEntry {
        int layer = 0;
        int order = 0;
        float depth = 0.0f;
        uint64_t sequence = 0;
        engine::Renderer* renderer = nullptr;
        CachedLayer* cached = nullptr; ///< Set instead of renderer for the camera's cached picture.
    };

    static bool DrawsBefore(const DrawEntry& a, const DrawEntry& b);
    // Brings the camera's cached picture up to date and queues it among entries_; false when it cannot be drawn
    // (no render targets), and the cached renderers are then drawn one by one.
    bool QueueCachedLayer(Camera& camera, const CameraView& view, glm::ivec2 outputSize, const PixelRect& clip);
    void DrawEntries(std::vector<DrawEntry>& entries, RenderContext& context);

    // True when the first camera of cameraOrder_ that draws on the screen clears all of it.
    bool FirstScreenCameraClearsAll(glm::ivec2 screen) const;
    // Draws (or, in a rehearsal, only signs and marks) cameras and overlays; signature may be null.
    void DrawScene(FrameSignature* signature, bool rehearsal);
    // OnRender's way while drawing only what changed.
    void DrawChanges();
    // Draws (or rehearses) the frame into the damage map and returns the rectangle it changed.
    PixelRect DrawMarked(bool rehearsal);
    // Marks what the renderer and the device draw in damage (null stops that).
    void AttachDamageMap(DamageMap* damage);
    // True when drawing only changed (of the frame just marked) over the last one costs less than drawing
    // the whole frame.
    bool CachedFrameCheaper(const PixelRect& changed) const;
    void DrawCamera(Camera& camera, glm::ivec2 outputSize);
    void DrawIntoTarget(Camera& camera, RenderTexture& target);
    void EnsureTarget(RenderTexture& target);

    World& world_;
    RenderDevice* device_ = nullptr;
    std::unique_ptr<Renderer2D> renderer_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextRenderer> text_;
    glm::ivec2 fallbackScreenSize_{1920, 1080};
    std::vector<std::string> sortingLayers_;
    uint64_t sortingLayerEpoch_ = 1;
    mutable std::unordered_set<std::string> reportedLayers_;
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextOverlayId_ = 1;
    std::vector<Camera*> cameras_;
    std::vector<engine::Renderer*> renderers_;
    std::vector<Camera*> cameraOrder_;
    std::vector<DrawEntry> entries_;
    std::vector<DrawEntry> cachedEntries_;
    std::map<const Camera*, CachedLayer> cachedLayers_;
    FrameSignature* signature_ = nullptr; ///< Of the frame being drawn or rehearsed, or null.
    bool rehearsal_ = false;
    std::vector<Vec2> scratchPositions_;
    std::vector<Color> scratchColors_;
    std::vector<int> scratchIndices_;
    std::vector<Vec2> scratchUvs_;
    std::map<std::pair<std::string, int>, std::unique_ptr<Texture>> silhouettes_;
    DrawStats lastStats_;
    FrameSignature lastSignature_;
    bool steady_ = false; ///< The last two frames drawn looked the same, so the next one is rehearsed first.
    bool lastSkipped_ = false;
    bool framePending_ = false;
    bool partialRedraw_ = false;
    DamageMap damage_;
    bool drawDirect_ = false;   ///< Frames go straight to the screen, unrehearsed, while they change most of it.
    int framesAgainstMode_ = 0; ///< Frames in a row that would have suited the other way of drawing.
    bool markedAFrame_ = false; ///< A frame has been drawn since drawing only what changed was turned on.
    DamageMap* damageMarked_ = nullptr; ///< The damage map drawing marks now, if any.
};

} // namespace engine
