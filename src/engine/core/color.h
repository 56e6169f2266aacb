#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// Red, green, blue and alpha as floats in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// Builds a colour from 0..255 channels.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    /// Six upper-case hex digits RRGGBB (alpha left out), channels rounded and clamped.
    std::string ToHexRGB() const;
    /// Parses "#RRGGBB" or "#RRGGBBAA" (the '#' optional); false on anything else.
    static bool TryParseHex(const std::string& text, Color& out);
    /// Channel-wise linear blend from a (t = 0) to b (t = 1), t clamped to 0..1.
    static Color Lerp(const Color& a, const Color& b, float t);

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;
};

/// Rounds a 0..1 channel to 0..255 with clamping.
uint8_t ChannelToByte(float channel);

} // namespace engine
