/*
 * Recognises a picture by its content, reads its size from the header and decodes it through
 * SDL_image into tightly packed RGBA rows. DecodeImage checks the size a PNG or JPEG declares
 * against the pixel limit before decoding, and checks the decoded size again afterwards. Failures
 * come back as a DecodedImage with its error text set. PeekImageSize can be used by itself when
 * the size is enough.
 */
#include "engine/render/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string_view>

namespace engine {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The caller must make sure that four bytes are there from at on. The bytes are widened before
// shifting, since a high first byte would not fit a signed int.
uint32_t BigEndian32(std::span<const uint8_t> bytes, size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           uint32_t{bytes[at + 3]};
}

uint16_t BigEndian16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// The first chunk of a PNG is IHDR, which holds the size.
bool PeekPngSize(std::span<const uint8_t> bytes, int& width, int& height) {
    // Signature (8), chunk length (4), type (4), width (4) and height (4) make 24 bytes, which
    // puts the type at 12 and the size at 16 and 20.
    if (bytes.size() < 24 || std::string_view(reinterpret_cast<const char*>(bytes.data()) + 12, 4) != "IHDR") {
        return false;
    }
    const uint32_t w = BigEndian32(bytes, 16);
    const uint32_t h = BigEndian32(bytes, 20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Walks the JPEG segments up to the first start-of-frame marker, which holds the size.
bool PeekJpegSize(std::span<const uint8_t> bytes, int& width, int& height) {
    // Skips the two-byte start-of-image marker, which DetectImageFormat has already matched.
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) {
            return false;
        }
        const uint8_t marker = bytes[at + 1];
        // A marker may be preceded by extra 0xFF bytes; going on by one keeps the last of them as
        // the marker's start.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // These markers stand alone, with no length after them, so only their two bytes are
        // skipped.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        const uint16_t length = BigEndian16(bytes, at + 2);
        // The length counts its own two bytes, so a smaller value cannot be right.
        if (length < 2) {
            return false;
        }
        // C4, C8 and CC lie in the range but do not start a frame, so they are skipped like other
        // segments.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // After marker and length come one byte of precision, the height at 5 and the width at
            // 7, so the header must reach through byte 8.
            if (at + 9 > bytes.size()) {
                return false;
            }
            height = BigEndian16(bytes, at + 5);
            width = BigEndian16(bytes, at + 7);
            return width > 0 && height > 0;
        }
        // The length leaves out the marker itself, hence the extra 2: a segment at 2 with length
        // 16 leads on to 20.
        at += 2 + length;
    }
    return false;
}

DecodedImage Failure(std::string error) {
    DecodedImage result;
    result.error = std::move(error);
    return result;
}

} // namespace

ImageFormat DetectImageFormat(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 8 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
        return ImageFormat::Png;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return ImageFormat::Jpeg;
    }
    // The tag is searched for and not expected at the start, because an XML declaration or
    // comments may come first.
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(bytes.size(), 1024));
    if (head.find("<svg") != std::string_view::npos) {
        return ImageFormat::Svg;
    }
    return ImageFormat::Unknown;
}

bool PeekImageSize(std::span<const uint8_t> bytes, int& width, int& height) {
    switch (DetectImageFormat(bytes)) {
    case ImageFormat::Png:
        return PeekPngSize(bytes, width, height);
    case ImageFormat::Jpeg:
        return PeekJpegSize(bytes, width, height);
    default:
        return false;
    }
}

DecodedImage DecodeImage(std::span<const uint8_t> bytes, int64_t maxPixels, bool allowSvg) {
    const ImageFormat format = DetectImageFormat(bytes);
    if (format == ImageFormat::Unknown || (format == ImageFormat::Svg && !allowSvg)) {
        return Failure("not a PNG or JPEG picture");
    }
    // SDL_RWFromConstMem takes the size as an int.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        return Failure("picture file too large");
    }
    if (format != ImageFormat::Svg) {
        int width = 0;
        int height = 0;
        if (!PeekImageSize(bytes, width, height)) {
            return Failure("picture header unreadable");
        }
        // Checked before decoding, so a small file that declares a huge picture costs no memory.
        // The product is taken in 64 bits: 100000 x 100000 would overflow an int.
        if (int64_t{width} * int64_t{height} > maxPixels) {
            return Failure("picture of " + std::to_string(width) + "x" + std::to_string(height) +
                           " pixels exceeds the limit of " + std::to_string(maxPixels));
        }
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        return Failure(SDL_GetError());
    }
    const char* type = format == ImageFormat::Png ? "PNG" : format == ImageFormat::Jpeg ? "JPG" : "SVG";
    // The 1 makes SDL_image close the stream, on failure too, so it is not closed here.
    SDL_Surface* loaded = IMG_LoadTyped_RW(stream, 1, type);
    if (loaded == nullptr) {
        return Failure(std::string("picture could not be decoded: ") + IMG_GetError());
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any platform.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return Failure(std::string("picture could not be converted: ") + SDL_GetError());
    }
    DecodedImage result;
    // For an SVG this is the first size check, as the header check above passes it by.
    if (rgba->w <= 0 || rgba->h <= 0 || int64_t{rgba->w} * int64_t{rgba->h} > maxPixels) {
        SDL_FreeSurface(rgba);
        return Failure("decoded picture size is out of bounds");
    }
    result.pixels.width = rgba->w;
    result.pixels.height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    result.pixels.rgba.resize(rowBytes * static_cast<size_t>(rgba->h));
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because the surface's pitch may be larger than width * 4, while the
        // result has no padding.
        std::copy_n(source + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), rowBytes,
                    result.pixels.rgba.data() + static_cast<size_t>(y) * rowBytes);
    }
    SDL_FreeSurface(rgba);
    return result;
}

} // namespace engine
