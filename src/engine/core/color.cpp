/*
 * Converts colours between float channels, bytes and hex text, and blends them. Formatting rounds
 * through ChannelToByte, while parsing builds each channel from two digits checked by HexDigit.
 */
#include "engine/core/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

uint8_t ChannelToByte(float channel) {
    // Rounds half up like lround does for these non-negative values, without a library call per channel; the
    // negated test also sends NaN to 0.
    const float clamped = !(channel > 0.0f) ? 0.0f : std::min(channel, 1.0f);
    // The cast drops the fraction, so adding 0.5 rounds: 0.5 gives 128.0 and so 128, and 1.0 gives
    // 255.5 and so 255.
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

std::string Color::ToHexRGB() const {
    char text[8];
    std::snprintf(text, sizeof(text), "%02X%02X%02X", ChannelToByte(r), ChannelToByte(g), ChannelToByte(b));
    return text;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

bool Color::TryParseHex(const std::string& text, Color& out) {
    const size_t start = !text.empty() && text[0] == '#' ? 1 : 0;
    const size_t digits = text.size() - start;
    if (digits != 6 && digits != 8) {
        return false;
    }
    // Alpha starts at 1 and keeps it when only six digits are given.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < digits / 2; ++i) {
        const int high = HexDigit(text[start + 2 * i]);
        const int low = HexDigit(text[start + 2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        // The pair "80" gives 8 * 16 + 0 = 128, then 128 / 255, about 0.502.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    // Written only once every digit has parsed, so a failure leaves out unchanged.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace engine
