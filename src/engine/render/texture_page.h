#pragma once

#include <SDL_rect.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

/// One square RGBA texture that holds many small pictures side by side, so that shapes drawn from any of them can
/// go out in one draw call. Regions are packed on shelves and given back when their picture goes; every page also
/// holds a small opaque white patch, from which solid shapes take their colour without a texture change.
class TexturePage {
public:
    /// Pixels around every region: the inner ring repeats the region's edge (as a lone texture's clamped edge
    /// would), the outer one is transparent, so linear filtering never reaches a neighbour.
    static constexpr int kGutter = 2;
    /// Side of the white patch in pixels.
    static constexpr int kWhiteSide = 4;

    /// A transparent page of side x side pixels with its white patch; null (with an error line) when the renderer
    /// refuses the texture.
    static std::shared_ptr<TexturePage> Create(SDL_Renderer* renderer, int side);
    /// Takes ownership of texture, a side x side ARGB8888 texture.
    TexturePage(SDL_Texture* texture, int side);
    ~TexturePage();
    TexturePage(const TexturePage&) = delete;
    TexturePage& operator=(const TexturePage&) = delete;

    /// Uploads the pixels of an ARGB8888 surface into a free region and returns where they landed (without the
    /// gutter); nothing when the page has no room for them.
    std::optional<SDL_Rect> Place(const SDL_Surface* argb);
    /// Gives back a region that Place returned.
    void Free(const SDL_Rect& region);

    /// The page's SDL texture.
    SDL_Texture* Sdl() const { return texture_; }
    /// Width and height in pixels.
    int Side() const { return side_; }
    /// A texture coordinate inside the white patch, where linear filtering reads pure white.
    Vec2 WhiteUv() const;
    /// Regions handed out and not given back (the white patch not counted).
    int RegionCount() const { return regions_; }
    /// Pixel rows from the top that shelves take up; the rest of the page is untouched.
    int UsedHeight() const { return top_; }

private:
    struct Span {
        int x = 0;
        int width = 0;
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;           // regions on the shelf
        std::vector<Span> free; // free stretches, sorted by x, never touching
    };

    // Finds room for a slot of the given padded size; the index of the shelf and the x, or false.
    bool Allocate(int width, int height, size_t& shelfIndex, int& x);
    bool TakeFromShelf(Shelf& shelf, int width, int& x);
    size_t ReshapeEmptyShelf(size_t index, int height);
    void MergeEmptyShelves();
    bool Upload(const SDL_Rect& slot, const SDL_Surface* argb);

    SDL_Texture* texture_ = nullptr;
    int side_ = 0;
    int top_ = 0;
    int regions_ = 0;
    std::vector<Shelf> shelves_; // sorted by y, covering 0..top_ without gaps
};

} // namespace engine
