/*
 * Moves RGBA pixels between the renderer, image files and memory, and measures how far two images
 * differ. Capture, PNG writing and loading all use SDL_PIXELFORMAT_RGBA32, whose bytes lie in
 * memory as r, g, b, a on any machine, so an image from one can go to another or into the
 * comparison unconverted. Reading and writing failures are logged and come back as an empty image
 * or false, so callers test the result before using the pixels.
 */
#include "engine/render/screen_capture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine {

PixelImage ReadPixels(SDL_Renderer* renderer, const PixelRect* area) {
    PixelImage image;
    SDL_Rect rect{0, 0, 0, 0};
    if (area != nullptr) {
        rect = {area->x, area->y, area->w, area->h};
    } else {
        // The output size follows the current render target, which is what SDL_RenderReadPixels reads.
        SDL_Texture* target = SDL_GetRenderTarget(renderer);
        // Without a target the renderer draws to its default output, whose size has to be asked
        // for differently.
        if (target != nullptr) {
            SDL_QueryTexture(target, nullptr, nullptr, &rect.w, &rect.h);
        } else if (SDL_GetRendererOutputSize(renderer, &rect.w, &rect.h) != 0) {
            Log::Error(std::string("Screen size unknown: ") + SDL_GetError());
            return image;
        }
    }
    if (rect.w <= 0 || rect.h <= 0) {
        Log::Error("Screen capture of an empty area");
        return image;
    }
    // Widened to size_t before multiplying, so large sizes do not overflow int.
    const size_t rowBytes = static_cast<size_t>(rect.w) * 4;
    image.rgba.resize(rowBytes * static_cast<size_t>(rect.h));
    // Read in bands of rows: SDL's GL renderers read into a buffer of their own the size of the request before
    // they flip and convert it into ours, so one whole-screen read held the screen's pixels twice (16 MB more at
    // 1920 x 1080 for a moment, which the process's peak memory kept).
    constexpr int kBandRows = 64;
    // The last band is cut to the rows left: 1080 rows make 16 bands of 64 and one of 56.
    for (int top = 0; top < rect.h; top += kBandRows) {
        const SDL_Rect band{rect.x, rect.y + top, rect.w, std::min(kBandRows, rect.h - top)};
        if (SDL_RenderReadPixels(renderer, &band, SDL_PIXELFORMAT_RGBA32, image.rgba.data() + rowBytes * top,
                                 rect.w * 4) != 0) {
            Log::Error(std::string("Screen pixels could not be read: ") + SDL_GetError());
            // Width and height are still 0 here, so the caller gets an image that counts as empty,
            // not a half-filled one.
            image.rgba.clear();
            return image;
        }
    }
    image.width = rect.w;
    image.height = rect.h;
    return image;
}

// The surface borrows the image's pixels instead of copying them, so the buffer must really hold
// width * height * 4 bytes and stay alive until the surface is freed.
bool SavePng(const PixelImage& image, const std::string& path) {
    if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error("PNG not written, the image is empty: " + path);
        return false;
    }
    // IMG_SavePNG only reads the pixels, so the const_cast never leads to a write.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Error("PNG not written: " + path + ": " + SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        Log::Error("PNG not written: " + path + ": " + IMG_GetError());
    }
    return saved;
}

bool LoadImageFile(const std::string& path, PixelImage& out) {
    // Cleared first, so a failed load does not leave an earlier picture behind.
    out = {};
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        Log::Error("Image could not be read: " + path + ": " + IMG_GetError());
        return false;
    }
    // The conversion makes a separate surface, so the loaded one can be freed at once, whether or
    // not this succeeded.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        Log::Error("Image could not be converted: " + path + ": " + SDL_GetError());
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    const size_t rowBytes = static_cast<size_t>(out.width) * 4;
    // SDL may pad its rows (pitch above width * 4), so they are copied one by one to come out
    // tightly packed.
    for (int y = 0; y < out.height; ++y) {
        std::copy_n(pixels + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), rowBytes,
                    out.rgba.data() + static_cast<size_t>(y) * rowBytes);
    }
    SDL_FreeSurface(rgba);
    return true;
}

ImageDiff CompareImages(const PixelImage& a, const PixelImage& b, int tolerance, double maxDifferingFraction) {
    ImageDiff diff;
    diff.sameSize = a.width == b.width && a.height == b.height;
    diff.totalPixels = static_cast<size_t>(std::max(a.width, 0)) * static_cast<size_t>(std::max(a.height, 0));
    const size_t bytes = diff.totalPixels * 4;
    // A buffer too short for its stated size is also reported as a size mismatch, which keeps the
    // loop below within both buffers.
    if (!diff.sameSize || a.rgba.size() < bytes || b.rgba.size() < bytes) {
        diff.sameSize = false;
        return diff;
    }
    for (size_t p = 0; p < bytes; p += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) {
            worst = std::max(worst, std::abs(static_cast<int>(a.rgba[p + c]) - static_cast<int>(b.rgba[p + c])));
        }
        // Recorded even for differences within the tolerance; alpha counts like the colour
        // channels.
        diff.maxChannelDelta = std::max(diff.maxChannelDelta, worst);
        if (worst > tolerance) {
            ++diff.differingPixels;
        }
    }
    // With a fraction of 0.01, a 100 x 100 image may have 100 differing pixels; 101 fail. Two
    // images without pixels pass, as 0 <= 0.
    const double allowed = maxDifferingFraction * static_cast<double>(diff.totalPixels);
    diff.passed = static_cast<double>(diff.differingPixels) <= allowed;
    return diff;
}

} // namespace engine
