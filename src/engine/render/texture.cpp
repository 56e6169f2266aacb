/*
 * Turns pixels, encoded images and image files into textures for drawing, and caches those loaded
 * by path. GetSized looks a path up in entries_ and calls Load on a miss or when an SVG raster has
 * become too small; Load rasterises SVGs itself and hands other formats to FromEncoded. Both
 * routes end in FromSurface, which first offers the pixels to the shared pages and otherwise
 * uploads a texture of their own. A failed load yields the checker instead of null. EndFrame has
 * to run once per drawn frame, since it counts frames towards the next sweep.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/texture_atlas.h"
#include "engine/render/texture_page.h"

#ifndef PARTY_ASSET_DIR
#define PARTY_ASSET_DIR "assets"
#endif

namespace engine {

namespace {

// The length check keeps size() - 4, which is unsigned, from wrapping round. Lowering the tail
// lets "Icon.SVG" match as well.
bool EndsWithSvg(const std::string& path) {
    if (path.size() < 4) {
        return false;
    }
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".svg";
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// True when every pixel of a 32-bit surface with an alpha channel has full alpha; surfaces without alpha are opaque.
bool AllOpaque(const SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    if (format->Amask == 0) {
        return true;
    }
    if (format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) {
        return false;
    }
    const auto* rows = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(rows + static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & format->Amask) != format->Amask) {
                return false;
            }
        }
    }
    return true;
}

// Counts from 1, so 0 is never the serial of a made texture. The counter has no lock, so textures
// have to be made on one thread.
uint64_t NextSerial() {
    static uint64_t made = 0;
    return ++made;
}

// Integer division drops the remainder after step - 1 was added: with step 16, 17 becomes 32 and
// 16 stays 16. Values below 1 count as 1 and give one step.
int RoundUpToStep(int value, int step) {
    return (std::max(value, 1) + step - 1) / step * step;
}

} // namespace

Texture::Texture(SDL_Texture* texture, int width, int height, bool fallback)
    : texture_(texture), width_(width), height_(height), fallback_(fallback) {
    serial_ = NextSerial();
}

// texture_ is declared before page_ and so initialised first, which lets it read page before the
// move empties it; swapping the two members would break this.
Texture::Texture(std::shared_ptr<TexturePage> page, const SDL_Rect& region, bool opaque)
    : texture_(page->Sdl()), page_(std::move(page)), regionX_(region.x), regionY_(region.y), width_(region.w),
      height_(region.h), opaque_(opaque) {
    serial_ = NextSerial();
    // A picture drawn at a half-pixel offset samples exactly between two texels. The rasteriser's rounding of a
    // page coordinate (offset by the region's place) then picks either texel, differently in the two triangles of
    // a quad, which leaves notches in nearest-filtered text; a shift far below a texel makes every such sample
    // take the texel at or after it, as exact coordinates on a texture of its own do.
    constexpr float kTexelShift = 1.0f / 64.0f;
    const float side = static_cast<float>(page_->Side());
    // Only the origin is shifted, the size stays exact: a region 128 wide at x = 256 of a 1024
    // page gets x = 256.015625 / 1024 and w = 0.125.
    uvRect_ = {(static_cast<float>(region.x) + kTexelShift) / side, (static_cast<float>(region.y) + kTexelShift) / side,
               static_cast<float>(region.w) / side, static_cast<float>(region.h) / side};
}

Texture::~Texture() {
    // A region's SDL texture belongs to its page, which other pictures may share, so only the
    // rectangle is given back.
    if (page_ != nullptr) {
        page_->Free({regionX_, regionY_, width_, height_});
    } else if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
}

void Texture::SourceRect(SDL_Rect& rect) const {
    rect = {regionX_, regionY_, width_, height_};
}

std::unique_ptr<Texture> Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& what,
                                              TextureAtlas* pages) {
    if (surface == nullptr) {
        Log::Error("Image could not be decoded: " + what + ": " + SDL_GetError());
        return Fallback(renderer);
    }
    // Textures share the screen's pixel layout, which every SDL renderer takes as it is: SDL's software renderer
    // (the fallback) otherwise converts a texture's pixels on every triangle it draws from it.
    SDL_Surface* converted = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                 ? nullptr
                                 : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // If the conversion fails, the original surface is used; not being ARGB8888, it skips the
    // pages and goes straight to an upload of its own.
    SDL_Surface* pixels = converted != nullptr ? converted : surface;
    if (pages != nullptr && pixels->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(pixels)) {
        if (auto region = pages->Place(pixels, AllOpaque(pixels))) {
            SDL_FreeSurface(converted);
            return region;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, converted != nullptr ? converted : surface);
    if (texture == nullptr) {
        SDL_FreeSurface(converted);
        Log::Error("Texture could not be created: " + what + ": " + SDL_GetError());
        return Fallback(renderer);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto made = std::make_unique<Texture>(texture, surface->w, surface->h);
    made->opaque_ = AllOpaque(converted != nullptr ? converted : surface);
    SDL_FreeSurface(converted);
    return made;
}

std::unique_ptr<Texture> Texture::FromRgba(SDL_Renderer* renderer, int width, int height,
                                           std::span<const uint8_t> rgba) {
    // Widening to size_t before multiplying keeps the byte count from overflowing int. Extra bytes
    // after the last row are accepted.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Texture from pixels has a bad size: " + std::to_string(width) + "x" + std::to_string(height));
        return Fallback(renderer);
    }
    // SDL only reads from the pixels while it uploads them, so the const_cast never leads to a write.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    auto texture = FromSurface(renderer, surface, "pixels");
    SDL_FreeSurface(surface);
    return texture;
}

std::unique_ptr<Texture> Texture::FromEncoded(SDL_Renderer* renderer, std::span<const uint8_t> bytes,
                                              const std::string& what, TextureAtlas* pages) {
    if (bytes.empty()) {
        Log::Error("Image could not be decoded: " + what + ": no data");
        return Fallback(renderer);
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, even when decoding fails. FromSurface then turns a
    // null surface into a log line and the fallback.
    SDL_Surface* surface = IMG_Load_RW(stream, 1);
    auto texture = FromSurface(renderer, surface, what, pages);
    SDL_FreeSurface(surface);
    return texture;
}

std::unique_ptr<Texture> Texture::CreateTarget(SDL_Renderer* renderer, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Render target has a bad size: " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture == nullptr) {
        Log::Error(std::string("Render target could not be created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_unique<Texture>(texture, width, height);
}

std::unique_ptr<Texture> Texture::Fallback(SDL_Renderer* renderer) {
    // Big enough cells that filtering does not blur the checker away.
    constexpr int kSide = 16;
    uint8_t pixels[kSide * kSide * 4];
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Matching halves are magenta: pixels (0, 0) and (8, 8) give true, while (8, 0) gives
            // false and becomes black.
            const bool magenta = (x < kSide / 2) == (y < kSide / 2);
            uint8_t* pixel = pixels + (y * kSide + x) * 4;
            pixel[0] = magenta ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = magenta ? 255 : 0;
            pixel[3] = 255;
        }
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_RGBA32);
    // The upload copies the pixels, so the array on the stack may go afterwards. If it fails, a
    // Texture is still returned, but its Sdl() is null.
    SDL_Texture* texture = surface != nullptr ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return std::make_unique<Texture>(texture, kSide, kSide, true);
}

std::string AssetRoot() {
    const char* fromEnv = std::getenv("PARTY_ASSET_DIR");
    return fromEnv != nullptr && fromEnv[0] != '\0' ? std::string(fromEnv) : std::string(PARTY_ASSET_DIR);
}

std::string ResolveAssetPath(const std::string& path, const std::string& root) {
    if (path.empty() || path[0] == '/' || root.empty()) {
        return path;
    }
    return root.back() == '/' ? root + path : root + "/" + path;
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::string root)
    : renderer_(renderer), pages_(TextureAtlas::For(renderer)), root_(std::move(root)) {}

// A height of 0 asks for the natural size. It never exceeds a cached raster, so an SVG already
// loaded at another size is returned as it is.
std::shared_ptr<Texture> TextureCache::Get(const std::string& path) {
    return GetSized(path, 0);
}

std::shared_ptr<Texture> TextureCache::GetSized(const std::string& path, int pixelHeight) {
    // Capping first stops endless regrowing: a raster of 2048 would otherwise be redone at each
    // request above 2560, with the same result.
    pixelHeight = std::min(pixelHeight, kMaxSvgRasterHeight);
    auto found = entries_.find(path);
    if (found != entries_.end()) {
        Entry& entry = found->second;
        // A raster of 64, for example, serves requests up to 80 and is redone from 81. Entries
        // with rasterHeight 0 never regrow.
        const bool svgTooSmall = entry.rasterHeight > 0 && static_cast<float>(pixelHeight) >
                                                               static_cast<float>(entry.rasterHeight) * kRegrowFactor;
        if (!svgTooSmall) {
            entry.drawn = true;
            // A natural-size request counts as asking for the whole raster, so it is never shrunk.
            entry.tallestAsked = std::max(entry.tallestAsked, pixelHeight > 0 ? pixelHeight : entry.rasterHeight);
            return entry.texture;
        }
    }
    // On a regrow this replaces the old entry, and holders of the smaller texture keep theirs.
    // Fallbacks are cached too, so a missing file is not read again at each draw.
    Entry entry;
    entry.texture = Load(path, pixelHeight, entry.rasterHeight);
    entry.tallestAsked = pixelHeight > 0 ? pixelHeight : entry.rasterHeight;
    entries_[path] = entry;
    return entry.texture;
}

void TextureCache::EndFrame() {
    prepared_.clear();
    if (++frame_ % kSweepFrames == 0) {
        Sweep();
    }
}

// Judges each entry by the requests since the previous sweep, then resets its record for the next
// period. A new entry starts as drawn, so it is not dropped as unused at its first sweep. Textures
// held elsewhere stay cached, so a later request shares them.
void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& entry = it->second;
        // Only the cache holds it (nothing draws it through a reference of its own).
        const bool cacheOnly = entry.texture.use_count() == 1;
        // A raster of 640 asked for at 300 at most is oversized (600 < 640); at 320 it is kept.
        const bool oversized = entry.rasterHeight > 0 && entry.tallestAsked * 2 < entry.rasterHeight;
        if (cacheOnly && (!entry.drawn || oversized)) {
            it = entries_.erase(it);
            continue;
        }
        entry.drawn = false;
        entry.tallestAsked = 0;
        ++it;
    }
}

std::shared_ptr<Texture> TextureCache::Load(const std::string& path, int pixelHeight, int& rasterHeight) {
    // Stays 0 for other formats and failed loads, which keeps the regrow and oversize tests from
    // applying to them.
    rasterHeight = 0;
    const std::string full = ResolveAssetPath(path, root_);
    std::vector<uint8_t> bytes;
    if (!ReadFile(full, bytes)) {
        Log::Error("Texture not found: " + full);
        return Texture::Fallback(renderer_);
    }
    if (!EndsWithSvg(full)) {
        return Texture::FromEncoded(renderer_, bytes, full, pages_.get());
    }
    int height = pixelHeight;
    // Without a requested height the SVG is rasterised once just to learn its natural one: 100 at
    // display scale 1.5 gives 150, which the rounding below makes 160.
    if (height <= 0) {
        SDL_RWops* probe = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        SDL_Surface* natural = IMG_LoadSVG_RW(probe);
        SDL_RWclose(probe);
        if (natural == nullptr) {
            return Texture::FromSurface(renderer_, nullptr, full);
        }
        height = static_cast<int>(std::ceil(static_cast<float>(natural->h) * displayScale_));
        SDL_FreeSurface(natural);
    }
    height = std::min(RoundUpToStep(height, 16), kMaxSvgRasterHeight);
    // Prepared rasters are found by full path and final height, so whoever makes them has to use
    // the rounded and capped value.
    SvgRaster raster{full, height};
    if (recording_) {
        recorded_.push_back(raster);
    }
    SurfacePtr surface;
    // The raster is moved out and its slot erased, so it serves a single load; a later one
    // rasterises anew.
    if (const auto prepared = prepared_.find(raster); prepared != prepared_.end()) {
        surface = std::move(prepared->second);
        prepared_.erase(prepared);
    } else {
        // A width of 0 lets SDL_image derive it from the height and the aspect ratio. This loader
        // leaves the stream open, hence the close.
        SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        surface.reset(IMG_LoadSizedSVG_RW(stream, 0, height));
        SDL_RWclose(stream);
    }
    auto texture = Texture::FromSurface(renderer_, surface.get(), full, pages_.get());
    if (!texture->IsFallback()) {
        rasterHeight = height;
    }
    return texture;
}

} // namespace engine
