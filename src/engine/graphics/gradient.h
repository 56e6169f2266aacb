#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/scene/field_codec.h"

namespace engine {

/// How a gradient moves between its keys.
enum class GradientMode {
    Blend, ///< Linear blend between neighbouring keys.
    Fixed, ///< Each key's value holds up to its time: the value is that of the first key at or after t.
};

/// A colour at a position 0..1 along a gradient.
struct GradientColorKey {
    Color color = Color::White(); ///< Alpha is ignored; alpha keys give it.
    float time = 0.0f;            ///< Position 0..1.
};

/// An opacity at a position 0..1 along a gradient.
struct GradientAlphaKey {
    float alpha = 1.0f; ///< Opacity 0..1.
    float time = 0.0f;  ///< Position 0..1.
};

/// Colour over a 0..1 range from separate colour and alpha keys; without keys it is opaque white.
struct Gradient {
    std::vector<GradientColorKey> colorKeys; ///< Kept sorted by time by SetKeys and scene data.
    std::vector<GradientAlphaKey> alphaKeys; ///< Kept sorted by time by SetKeys and scene data.
    GradientMode mode = GradientMode::Blend; ///< Blend or step between keys.

    /// Replaces both key lists, sorting them by time.
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    /// The colour at t (clamped to 0..1): red, green and blue from the colour keys, alpha from the alpha keys.
    Color Evaluate(float t) const;
    /// A gradient from a to b (colour and alpha).
    static Gradient TwoColors(const Color& a, const Color& b);
    /// A gradient of one colour and its alpha.
    static Gradient Solid(const Color& color);
};

/// Which colour a value of MinMaxGradient stands for.
enum class MinMaxGradientMode {
    Color,        ///< Always color.
    TwoColors,    ///< A random blend between colorMin and colorMax.
    Gradient,     ///< gradient evaluated at the time asked for.
    TwoGradients, ///< A random blend between gradientMin and gradientMax at the time asked for.
};

/// A colour setting that is one colour, a random pick between two, a gradient, or a random pick between two
/// gradients (particle start colours).
struct MinMaxGradient {
    MinMaxGradientMode mode = MinMaxGradientMode::Color; ///< Which of the fields below is used.
    Color color = Color::White();                        ///< The colour of mode Color.
    Color colorMin = Color::White();                     ///< One end of mode TwoColors.
    Color colorMax = Color::White();                     ///< Other end of mode TwoColors.
    Gradient gradient;                                   ///< The gradient of mode Gradient.
    Gradient gradientMin;                                ///< One end of mode TwoGradients.
    Gradient gradientMax;                                ///< Other end of mode TwoGradients.

    /// The colour at time t (0..1, for the gradient modes) with random factor 0..1 (for the two-value modes).
    Color Evaluate(float t, float random) const;
};

/// {"colorKeys": [{"color": "#RRGGBB", "time": 0}], "alphaKeys": [{"alpha": 1, "time": 0}], "mode": "Blend"},
/// or a single colour for a solid gradient.
template <> struct FieldCodec<Gradient> {
    static bool Read(const Json& value, Gradient& out, LoadContext& ctx);
    static void Remap(Gradient&, const RefRemap&) {}
};

/// A colour (mode Color), or {"mode": "TwoColors", "colorMin": .., "colorMax": ..}, {"mode": "Gradient",
/// "gradient": {..}}, {"mode": "TwoGradients", "gradientMin": {..}, "gradientMax": {..}}, {"color": ..}.
template <> struct FieldCodec<MinMaxGradient> {
    static bool Read(const Json& value, MinMaxGradient& out, LoadContext& ctx);
    static void Remap(MinMaxGradient&, const RefRemap&) {}
};

} // namespace engine
