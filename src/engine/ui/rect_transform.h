#pragma once

#include "engine/core/math.h"
#include "engine/render/render_types.h"
#include "engine/render/view2d.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace engine {

class Canvas;
class UiSystem;

/// Placement of a user-interface element inside its parent's rectangle: anchors as fractions of the parent, a pivot
/// as a fraction of the own rectangle, the pivot's offset from the anchor point and the size beyond the anchors.
/// Local coordinates are canvas units relative to the pivot with y up; screen coordinates are output pixels with y
/// down. Rotation comes from the object's Transform z angle and scale from its local scale. The parent is the nearest
/// ancestor with a RectTransform, or the canvas (the whole screen divided by the canvas scale).
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};        ///< Lower-left anchor, fractions of the parent rectangle.
    Vec2 anchorMax{0.5f, 0.5f};        ///< Upper-right anchor.
    Vec2 pivot{0.5f, 0.5f};            ///< Point of the own rectangle that anchoredPosition places, 0..1.
    Vec2 sizeDelta{100.0f, 100.0f};    ///< Size minus the distance between the anchors, canvas units.
    Vec2 anchoredPosition{0.0f, 0.0f}; ///< Pivot position relative to the anchor point, canvas units.

    /// Own rectangle in local coordinates: x, y its lower-left corner relative to the pivot.
    Rect GetRect() const;
    /// Width and height in canvas units.
    Vec2 Size() const;
    /// Maps local coordinates to output pixels.
    const Affine2D& LocalToScreen() const;
    /// The four corners in output pixels: lower-left, upper-left, upper-right, lower-right (as seen on screen).
    void GetWorldCorners(Vec2 corners[4]) const;
    /// Axis-aligned bounds of the corners in output pixels (x, y the top-left).
    Rect ScreenBounds() const;
    /// Sets the size along one axis (0 x, 1 y) keeping the anchors, by changing sizeDelta.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Size of the parent rectangle (or the canvas) in canvas units.
    Vec2 ParentSize() const;
    /// The canvas at the root of this element's tree, or null outside any canvas.
    Canvas* RootCanvas() const;
    /// Stamp of the last resolved placement: it changes whenever the rectangle or its mapping to the screen does.
    uint64_t PlacementStamp() const { return Resolve().stamp; }

private:
    // What Resolve looks up in the tree: the own canvas, the placing ancestor and its canvas, the UI system. Found
    // once and kept until the world's structure (components, parents, systems) changes.
    struct Lookups {
        uint64_t structure = 0;
        const Canvas* ownCanvas = nullptr;
        const RectTransform* parentRect = nullptr;
        const Canvas* ancestorCanvas = nullptr; // canvas of the placing ancestor when it has no RectTransform
        const UiSystem* system = nullptr;
        bool isRoot = false;
    };
    const Lookups& Lookup() const;

    struct Cache {
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Quat rotation;
        Vec3 scale;
        const void* parent = nullptr;
        uint64_t parentStamp = 0;
        Vec2 screen{0.0f, 0.0f};
        float canvasScale = 0.0f;
        Rect rect;
        Affine2D toScreen;
        uint64_t stamp = 0;
    };
    const Cache& Resolve() const;

    mutable Lookups lookups_;
    mutable Cache cache_;
};

/// Converts an output pixel into the local coordinates of rect; false when the element is collapsed (scale 0).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint);
/// True when an output pixel lies inside the element's (possibly rotated) rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);

} // namespace engine
