#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/screen_capture.h"

namespace engine {

/// Largest picture DecodeImage accepts by default: 16 megapixels (64 MiB of RGBA).
inline constexpr int64_t kDefaultMaxImagePixels = 4096LL * 4096LL;

/// Encoded picture formats DecodeImage tells apart by their first bytes.
enum class ImageFormat { Unknown, Png, Jpeg, Svg };

/// Outcome of decoding one picture: RGBA pixels, or a reason why there are none.
struct DecodedImage {
    PixelImage pixels; ///< Empty on failure.
    std::string error; ///< Why decoding failed; empty on success.

    /// True when pixels were decoded.
    bool Ok() const { return error.empty() && !pixels.Empty(); }
};

/// The format of encoded bytes by their signature (PNG, JPEG; SVG by an "<svg" near the start).
ImageFormat DetectImageFormat(std::span<const uint8_t> bytes);

/// Width and height from a PNG or JPEG header without decoding the pixels; false when the header is not readable.
bool PeekImageSize(std::span<const uint8_t> bytes, int& width, int& height);

/// Decodes PNG or JPEG bytes (SVG too when allowSvg, rasterised at its own size) into RGBA. Pictures whose header
/// announces more than maxPixels pixels are refused before any pixel is decoded, so a small file that unpacks into
/// a huge picture costs nothing. Never throws.
DecodedImage DecodeImage(std::span<const uint8_t> bytes, int64_t maxPixels = kDefaultMaxImagePixels,
                         bool allowSvg = false);

} // namespace engine
