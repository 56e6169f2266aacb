#include "core/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace game {

std::string FormatOneDecimal(float value) {
    // Halves round away from zero, as people do (1.25 s reads 1.3); printf alone would round exact halves to even.
    const double tenths = std::round(static_cast<double>(value) * 10.0);
    std::array<char, 64> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.1f", tenths / 10.0);
    std::string text(buffer.data(), length > 0 ? static_cast<size_t>(length) : 0);
    // A small negative value rounds to "-0.0", which no player should see.
    if (text == "-0.0") {
        text = "0.0";
    }
    return text;
}

std::string FormatGeneral(float value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

} // namespace game
