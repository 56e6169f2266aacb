#pragma once

#include "engine/core/bounds.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/graphics/renderer.h"
#include "engine/scene/field_codec.h"

namespace engine {

/// A picture file under the asset folder ("sprites/ball.svg"); empty for none.
struct SpriteAsset {
    std::string path; ///< Relative to the asset folder, or absolute.

    /// True when no picture is set.
    bool Empty() const { return path.empty(); }
    bool operator==(const SpriteAsset&) const = default;
};

/// A sprite is written as its path string; null clears it.
template <> struct FieldCodec<SpriteAsset> {
    static bool Read(const Json& value, SpriteAsset& out, LoadContext& ctx) {
        if (value.is_null()) {
            out.path.clear();
            return true;
        }
        if (!FieldCodec<std::string>::Read(value, out.path, ctx)) {
            return false;
        }
        ctx.CheckAssetPath(out.path);
        return true;
    }
    static void Remap(SpriteAsset&, const RefRemap&) {}
};

/// Per-object values that override a renderer's material without touching other objects (outline switch).
class MaterialPropertyBlock {
public:
    /// Sets a float property.
    void SetFloat(const std::string& name, float value);
    /// Sets a colour property.
    void SetColor(const std::string& name, const Color& value);
    /// The float under name, or fallback.
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    /// The colour under name, or fallback.
    Color GetColor(const std::string& name, const Color& fallback = Color::White()) const;
    /// True when no property is set.
    bool IsEmpty() const { return floats_.empty() && colors_.empty(); }
    /// Removes every property.
    void Clear();

private:
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Color>> colors_;
};

/// Draws a picture on its object's xy plane, tinted by color. Its size in world units is the picture's pixel size
/// over pixelsPerUnit unless size is set. Material properties "_Outline" (> 0.5 on), "_OutlineColor" and
/// "_OutlineThickness" (world units) draw an outline around the picture's shape.
class SpriteRenderer : public Renderer {
public:
    /// Outline thickness in world units when none is set.
    static constexpr float kDefaultOutlineThickness = 0.06f;

    SpriteAsset sprite;           ///< The picture; none draws a solid rectangle in color.
    Color color = Color::White(); ///< Multiplies the picture's colours (tint and alpha).
    bool flipX = false;           ///< Mirror left to right.
    bool flipY = false;           ///< Mirror top to bottom.
    Vec2 size{0.0f, 0.0f};        ///< Size in world units; zero takes the picture's size over pixelsPerUnit.
    float pixelsPerUnit = 100.0f; ///< Picture pixels per world unit, > 0.
    Vec2 pivot{0.5f, 0.5f};       ///< Point of the picture at the object's position: (0, 0) bottom-left.

    /// Replaces the picture.
    void SetSprite(const std::string& path) { sprite.path = path; }
    /// Copies the per-object material overrides into block.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = properties_; }
    /// Replaces the per-object material overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { properties_ = block; }
    /// Switches the outline on or off.
    void SetOutline(bool on) { properties_.SetFloat("_Outline", on ? 1.0f : 0.0f); }
    /// True when the outline is drawn.
    bool Outline() const { return properties_.GetFloat("_Outline") > 0.5f; }
    /// Sets the colour of the outline.
    void SetOutlineColor(Color outline) { properties_.SetColor("_OutlineColor", outline); }
    /// Colour of the outline (opaque white unless set).
    Color OutlineColor() const { return properties_.GetColor("_OutlineColor", Color::White()); }
    /// Sets the thickness of the outline in world units.
    void SetOutlineThickness(float thickness) { properties_.SetFloat("_OutlineThickness", thickness); }
    /// Thickness of the outline in world units.
    float OutlineThickness() const { return properties_.GetFloat("_OutlineThickness", kDefaultOutlineThickness); }

    /// Size of the picture in its own units (before the object's scale): size, or pixel size over pixelsPerUnit.
    Vec2 LocalSize() const;
    /// Box around the picture in the object's own units (centre offset by the pivot, zero depth).
    Bounds LocalBounds() const;
    /// World-space axis-aligned box around the drawn picture.
    Bounds WorldBounds() const;
    /// Same as WorldBounds.
    Bounds GetBounds() const { return WorldBounds(); }

    /// Draws the outline (when on) and then the picture.
    void Draw(RenderContext& context) override;

private:
    void Corners(Vec3 (&corners)[4]) const;

    MaterialPropertyBlock properties_;
    mutable std::string measuredPath_;
    mutable Vec2 measuredPixels_{0.0f, 0.0f};
};

/// Pixel size of a picture file (an SVG at its natural size), read once per path; (100, 100) after an error line
/// when it cannot be read.
Vec2 PicturePixelSize(const std::string& fullPath);

} // namespace engine
