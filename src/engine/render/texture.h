#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/picture_prefetch.h"
#include "engine/render/render_types.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class TextureAtlas;
class TexturePage;

/// An image on the render device: a texture of its own or a region of a shared page (TextureAtlas). Never null
/// once made: failed loads give the fallback.
class Texture {
public:
    /// Takes ownership of texture; width and height in pixels.
    Texture(SDL_Texture* texture, int width, int height, bool fallback = false);
    /// The region of page at region (in the page's pixels), given back to the page when this goes.
    Texture(std::shared_ptr<TexturePage> page, const SDL_Rect& region, bool opaque);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Uploads a surface of any format, into a region of pages when it is given and takes the picture; the
    /// fallback (with an error line naming what) when that fails.
    static std::unique_ptr<Texture> FromSurface(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& what,
                                                TextureAtlas* pages = nullptr);
    /// Uploads tightly packed 8-bit RGBA rows (width * height * 4 bytes, top row first).
    static std::unique_ptr<Texture> FromRgba(SDL_Renderer* renderer, int width, int height,
                                             std::span<const uint8_t> rgba);
    /// Decodes an encoded image in memory (PNG, JPEG, SVG at its natural size); the fallback on bad bytes.
    static std::unique_ptr<Texture> FromEncoded(SDL_Renderer* renderer, std::span<const uint8_t> bytes,
                                                const std::string& what, TextureAtlas* pages = nullptr);
    /// An off-screen texture of the given pixel size that the device can draw into; null if the renderer refuses.
    static std::unique_ptr<Texture> CreateTarget(SDL_Renderer* renderer, int width, int height);
    /// The visible stand-in for a missing image: a magenta and black 2x2 checker drawn without smoothing.
    static std::unique_ptr<Texture> Fallback(SDL_Renderer* renderer);

    /// The SDL texture, for the draw calls of this layer: the page's texture for a region.
    SDL_Texture* Sdl() const { return texture_; }
    /// The page this is a region of; null for a texture of its own.
    const TexturePage* Page() const { return page_.get(); }
    /// Where the picture lies in Sdl() as texture coordinates ({0, 0, 1, 1} for a texture of its own).
    const Rect& UvRect() const { return uvRect_; }
    /// A coordinate of the picture (0..1, v = 0 at its top row) as a coordinate of Sdl().
    Vec2 MapUv(Vec2 uv) const { return {uvRect_.x + uv.x * uvRect_.w, uvRect_.y + uv.y * uvRect_.h}; }
    /// Where the picture lies in Sdl(), in pixels, for copies that take a source rectangle.
    void SourceRect(SDL_Rect& rect) const;
    /// Width in pixels.
    int Width() const { return width_; }
    /// Height in pixels.
    int Height() const { return height_; }
    /// Size in pixels as floats.
    Vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// True when every pixel has full alpha (known for uploaded pictures; render targets never count as opaque), so
    /// drawing it untinted needs no blending.
    bool IsOpaque() const { return opaque_; }
    /// True when this is the stand-in for an image that could not be loaded.
    bool IsFallback() const { return fallback_; }
    /// Unique among all textures made by this process, unlike SDL's pointer (or a page's region), which a new
    /// texture may reuse.
    uint64_t Serial() const { return serial_; }

private:
    SDL_Texture* texture_ = nullptr;
    std::shared_ptr<TexturePage> page_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
    int regionX_ = 0;
    int regionY_ = 0;
    uint64_t serial_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool fallback_ = false;
    bool opaque_ = false;
};

/// The asset folder: env PARTY_ASSET_DIR when set, else the folder compiled in.
std::string AssetRoot();
/// Joins a relative path to root; absolute paths are returned unchanged.
std::string ResolveAssetPath(const std::string& path, const std::string& root);

/// Loads images once per path, at their first draw, and hands out shared textures; SVGs are rasterised at the
/// pixel size asked for. Pictures no longer drawn are let go again (see EndFrame).
class TextureCache {
public:
    /// Factor by which a requested SVG size must exceed the cached raster before it is redrawn larger.
    static constexpr float kRegrowFactor = 1.25f;
    /// Tallest raster an SVG gets, in pixels; a picture drawn taller is stretched from it.
    static constexpr int kMaxSvgRasterHeight = 2048;
    /// Frames between two sweeps of EndFrame (10 s at 60 frames a second).
    static constexpr uint64_t kSweepFrames = 600;

    /// The renderer must outlive the cache and every texture handed out.
    explicit TextureCache(SDL_Renderer* renderer, std::string root = AssetRoot());

    /// A PNG/JPEG at its own size, or an SVG at its natural size times the display scale; never null.
    std::shared_ptr<Texture> Get(const std::string& path);
    /// An SVG rasterised so that its height is at least pixelHeight (rounded up to a step of 16); raster
    /// images ignore the size. Reuses the cached raster unless pixelHeight exceeds it by kRegrowFactor.
    std::shared_ptr<Texture> GetSized(const std::string& path, int pixelHeight);
    /// Window pixels per window point (1 on ordinary screens, 2 on high-DPI ones); scales natural-size SVGs.
    void SetDisplayScale(float scale) { displayScale_ = scale > 0.0f ? scale : 1.0f; }
    /// Current display scale.
    float DisplayScale() const { return displayScale_; }
    /// Drops every cached texture (holders keep theirs alive).
    void Clear() { entries_.clear(); }
    /// Number of cached paths.
    size_t Count() const { return entries_.size(); }
    /// Ends a drawn frame. Every kSweepFrames frames the cache lets go of what only it still holds and the last
    /// sweep period did not draw (a scene's pictures once it was left), and of SVG rasters more than twice as
    /// tall as any draw of that period asked for (left from a zoom), which their next draw rasterises anew.
    void EndFrame();
    /// Hands over SVG rasters made ahead (PicturePrefetch): a load of the same file at the same height uploads the
    /// raster instead of rasterising it. Those the first frame does not use are dropped at its EndFrame.
    void AdoptPrepared(PreparedRasters rasters) { prepared_ = std::move(rasters); }
    /// Starts or stops noting every SVG raster made, in order (the list a later start can prepare).
    void RecordSvgRasters(bool on) {
        recording_ = on;
        recorded_.clear();
    }
    /// The SVG rasters made since RecordSvgRasters(true).
    const std::vector<SvgRaster>& RecordedSvgRasters() const { return recorded_; }

private:
    struct Entry {
        std::shared_ptr<Texture> texture;
        int rasterHeight = 0; // SVGs: the height rasterised; 0 for pictures at their own size
        int tallestAsked = 0; // tallest height asked for since the last sweep
        bool drawn = true;    // asked for since the last sweep
    };

    void Sweep();

    std::shared_ptr<Texture> Load(const std::string& path, int pixelHeight, int& rasterHeight);

    SDL_Renderer* renderer_;
    std::shared_ptr<TextureAtlas> pages_;
    std::string root_;
    float displayScale_ = 1.0f;
    uint64_t frame_ = 0;
    std::unordered_map<std::string, Entry> entries_;
    PreparedRasters prepared_;
    bool recording_ = false;
    std::vector<SvgRaster> recorded_;
};

} // namespace engine
