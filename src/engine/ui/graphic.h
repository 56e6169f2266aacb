#pragma once

#include "engine/animation/color_target.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/render_types.h"
#include "engine/scene/component.h"

#include <memory>
#include <string>

namespace engine {

class Renderer2D;
class RectTransform;
class Texture;
class TextureCache;
class UiSystem;

/// What a graphic needs while the user interface is drawn.
struct UiDrawContext {
    Renderer2D& renderer;             ///< Batches the shapes; its transform is set per element.
    UiSystem& system;                 ///< Fonts and pictures.
    TextureCache* textures = nullptr; ///< Null: pictures are drawn as plain colour.
    float alpha = 1.0f;               ///< Product of the canvas-group alphas above the element.
};

/// Base of everything the user interface draws: a colour, whether pointers hit it, and a draw-time multiplier that
/// selectables set for their colour transition (so the colour of scene data stays as written).
class Graphic : public Component, public ColorTarget {
public:
    Color color = Color::White(); ///< Base colour (tint of pictures, colour of text outside colour tags).
    bool raycastTarget = true;    ///< Whether pointers stop at this graphic.

    Color GetColor() const override { return color; }
    void SetColor(const Color& value) override { color = value; }
    /// The element's rectangle transform, or null (then nothing is drawn or hit).
    RectTransform* GetRectTransform() const;
    /// Colour-transition multiplier, set by a selectable that targets this graphic.
    void SetTransitionTint(const Color& tint) { transitionTint_ = tint; }
    const Color& TransitionTint() const { return transitionTint_; }
    /// Colour to draw with: base colour times the transition tint and the group alpha.
    Color DrawColor(float groupAlpha) const;
    /// Draws the graphic in its rectangle.
    virtual void DrawGraphic(UiDrawContext& context) = 0;
    /// True when screenPoint (output pixels) hits the graphic.
    virtual bool HitTest(Vec2 screenPoint) const;

private:
    Color transitionTint_ = Color::White();
};

/// Whether an image shows whole or partly (health bars, timers).
enum class ImageType { Simple, Filled };
/// Direction in which a filled image grows.
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A plain or rounded colour panel, or a picture (PNG or SVG, rasterised at its drawn size), optionally filled;
/// registered as "Image".
class Image : public Graphic {
public:
    std::string sprite;                      ///< Picture path under the asset folder; empty draws the colour.
    ImageType imageType = ImageType::Simple; ///< Filled shows fillAmount ("type" names the component in scene data).
    FillMethod fillMethod = FillMethod::Horizontal; ///< How a filled image grows.
    float fillAmount = 1.0f;                        ///< Shown fraction of a filled image, 0..1.
    int fillOrigin =
        0; ///< Horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left.
    bool fillClockwise = true;   ///< Direction of a radial fill.
    bool preserveAspect = false; ///< Fits the picture inside the rectangle without stretching it.
    float cornerRadius = 0.0f;   ///< Rounds the corners of a colour panel, canvas units.

    /// Shows a picture set by code instead of the sprite path (null clears it).
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    /// The picture set by code, if any.
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void DrawGraphic(UiDrawContext& context) override;

private:
    std::shared_ptr<Texture> texture_;
};

/// A texture shown as it is: downloaded pictures, screenshots, camera images.
class RawImage : public Graphic {
public:
    std::string texturePath;             ///< Picture path under the asset folder, used when no texture is set.
    Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; ///< Shown part of the texture: x, y, width, height in 0..1 (y from the top).
    std::shared_ptr<Texture> texture;    ///< Set by code; wins over texturePath.

    void DrawGraphic(UiDrawContext& context) override;
};

/// A label: wrapped, aligned, with inline colour tags such as <color=#FF0000>..</color> and <color=green>..</color>.
class Text : public Graphic {
public:
    std::string text;  ///< What is shown; colour tags apply when richText is on.
    std::string font;  ///< Font file (absolute or under the asset folder); empty: DejaVu Sans.
    int fontSize = 14; ///< Size in canvas units.
    TextAnchor alignment = TextAnchor::UpperLeft; ///< Placement in the rectangle.
    bool wrap = true;                             ///< Wrap lines at the rectangle's width.
    bool bold = false;                            ///< Bold face.
    bool richText = true;                         ///< Parse colour tags.
    bool bestFit = false;                         ///< Shrink or grow the size (minSize..maxSize) to fit the rectangle.
    int minSize = 10;                             ///< Smallest best-fit size.
    int maxSize = 40;                             ///< Largest best-fit size.
    float lineSpacing = 1.0f;                     ///< Multiplies the line height.

    /// Replaces the text.
    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }
    void DrawGraphic(UiDrawContext& context) override;

private:
    // The screen scale the text is set at this frame: its own, except while that scale moves from frame to frame
    // (a card growing into place), when text set at a scale within a few percent of it is drawn scaled instead of
    // being set again, and best-fit sizes searched again, at every size the animation passes.
    float SetScale(float screenScale);

    std::string fitKey_;
    int fitSize_ = 0;
    float setScale_ = 0.0f;        ///< Screen scale the text is set at.
    float lastScreenScale_ = 0.0f; ///< Screen scale of the last frame drawn.
    long long scaleFrame_ = -1;    ///< Frame setScale_ was chosen in (a frame may draw twice: rehearsed, drawn).
};

} // namespace engine
