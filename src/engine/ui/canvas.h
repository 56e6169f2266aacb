#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Object;
class UiSystem;
class CanvasScaler;

/// How a canvas is placed; every mode is drawn as a screen overlay on top of the world.
enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// Root of a user-interface tree drawn on top of the world. Canvases draw in increasing sortingOrder; inside one,
/// elements draw depth-first in hierarchy order, so the last sibling is on top.
class Canvas : public Component {
public:
    int sortingOrder = 0; ///< Higher draws later (on top) and is hit first.
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay; ///< Kept for scene data; drawn as overlay.

    /// Canvas units to output pixels: the CanvasScaler's factor on this object, else 1.
    float ScaleFactor() const;
    /// Output size in pixels.
    Vec2 ScreenSize() const;
    /// True when no ancestor carries a canvas.
    bool IsRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The scaler on this object and the UI system, found once per change of the world's structure.
    struct Lookups {
        uint64_t structure = 0;
        const CanvasScaler* scaler = nullptr;
        const UiSystem* system = nullptr;
        bool isRoot = true;
    };
    const Lookups& Lookup() const;

    mutable Lookups lookups_;
};

/// How a canvas scaler picks its factor.
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
/// How the reference resolution is fitted onto a screen of another shape.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

/// Scales a canvas so that a layout made for referenceResolution fits any window.
class CanvasScaler : public Component {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;    ///< Fixed factor or fitted to the screen.
    Vec2 referenceResolution{1920.0f, 1080.0f};                            ///< Size the layout was made for, pixels.
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight; ///< Fitting rule.
    float matchWidthOrHeight = 0.0f; ///< 0 follows the width, 1 the height, between blends on a log scale.
    float scaleFactor = 1.0f;        ///< Factor of ConstantPixelSize.

    /// Canvas units to pixels for a screen of the given pixel size.
    float ScaleFor(Vec2 screenSize) const;
};

/// Factor of the scale-with-screen-size rule: the logarithmic blend of the width and height ratios (match mode),
/// the smaller ratio (expand) or the larger one (shrink). Degenerate sizes give 1.
float ScaleWithScreenSize(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight, ScreenMatchMode mode);

/// Fades and locks a whole subtree: alpha multiplies down the tree, interactable and blocksRaycasts are and-ed.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;              ///< Opacity of everything below, 0..1.
    bool interactable = true;        ///< False makes every selectable below non-interactable.
    bool blocksRaycasts = true;      ///< False lets pointers pass through every graphic below.
    bool ignoreParentGroups = false; ///< Stops the multiplication at this group.
};

/// Product of the canvas-group alphas from object up (to the first group that ignores its parents).
float GroupAlpha(const Object& object);
/// True unless a canvas group from object up forbids interaction.
bool GroupsAllowInteraction(const Object& object);
/// True unless a canvas group from object up lets pointers pass through.
bool GroupsBlockRaycasts(const Object& object);

/// Clips the drawing of its descendants to its own rectangle (screen-aligned bounds) and hides hits outside it.
class RectMask2D : public Component {};

} // namespace engine
