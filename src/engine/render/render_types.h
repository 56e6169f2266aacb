#pragma once

#include <array>
#include <utility>

#include "engine/core/math.h"

namespace engine {

/// Axis-aligned rectangle in whole pixels; x, y is the top-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const PixelRect&) const = default;
};

/// Axis-aligned rectangle in floats; x, y is the minimum corner (top-left on screen).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    /// Centre point.
    Vec2 Centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool operator==(const Rect&) const = default;
};

/// Which point of a text block sits at its anchor: the object's position (world text) or its rectangle (UI).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// TextAnchor's names in scene files.
inline constexpr std::array<std::pair<const char*, TextAnchor>, 9> kTextAnchorNames{{
    {"UpperLeft", TextAnchor::UpperLeft},
    {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},
    {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter},
    {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},
    {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
}};

/// How drawn pixels combine with what is already there.
enum class BlendMode {
    Alpha,    ///< Ordinary transparency.
    Additive, ///< Adds colour (glows, sparks).
    Multiply, ///< Darkens by the drawn colour.
    None,     ///< Overwrites, alpha included.
};

} // namespace engine
