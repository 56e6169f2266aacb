#pragma once

#include <cstddef>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Texture;
class TexturePage;

/// The texture pages of one SDL renderer, shared by everything that draws on it: small pictures and set text
/// become regions of a few large textures instead of one texture each, so that consecutive draws from them (and
/// the solid shapes between them) go out as one draw call. Pages are made as they are needed and go with their
/// last region. Off on SDL's software renderer, where a texture change costs nothing, and with
/// PARTY_TEXTURE_PAGES=0.
class TextureAtlas {
public:
    /// Side of a page in pixels.
    static constexpr int kPageSide = 1024;
    /// Pictures wider or taller than this keep a texture of their own.
    static constexpr int kMaxRegionSide = 512;

    /// The store shared by every user of renderer: made at the first call, gone with its last holder.
    static std::shared_ptr<TextureAtlas> For(SDL_Renderer* renderer);
    /// A store of its own (tests); the renderer must outlive every region handed out.
    TextureAtlas(SDL_Renderer* renderer, int pageSide = kPageSide, int maxRegionSide = kMaxRegionSide);

    /// The pixels of an ARGB8888 surface as a region of a page; null when pages are off, the picture is larger
    /// than the limit, or the device refused a page (then pages stay off and pictures get textures of their own).
    std::unique_ptr<Texture> Place(const SDL_Surface* argb, bool opaque);
    /// False on the software renderer, when switched off, or after the device refused a page.
    bool Enabled() const { return enabled_; }
    /// Pages alive now.
    size_t PageCount() const;

private:
    std::shared_ptr<TexturePage> NewPage();

    SDL_Renderer* renderer_;
    int pageSide_;
    int maxRegionSide_;
    bool enabled_ = true;
    std::vector<std::weak_ptr<TexturePage>> pages_;
};

} // namespace engine
