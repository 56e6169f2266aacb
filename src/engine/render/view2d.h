#pragma once

#include "engine/core/math.h"
#include "engine/render/render_types.h"

namespace engine {

/// A 2D affine map (rotation, scale, shear, translation) as the top two rows of a 3x3 matrix.
struct Affine2D {
    float a = 1.0f;  ///< x' = a*x + b*y + tx.
    float b = 0.0f;  ///< See a.
    float c = 0.0f;  ///< y' = c*x + d*y + ty.
    float d = 1.0f;  ///< See c.
    float tx = 0.0f; ///< Horizontal offset.
    float ty = 0.0f; ///< Vertical offset.

    /// Maps a point: (a*x + b*y + tx, c*x + d*y + ty).
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    /// Maps a direction (no translation).
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    /// This map applied after inner.
    Affine2D operator*(const Affine2D& inner) const;
    /// The inverse map; identity for a singular map.
    Affine2D Inverse() const;
    /// Average length scale (square root of the absolute determinant).
    float Scale() const;
    /// Translation, then rotation by degrees counter-clockwise, then scale (the usual sprite order).
    static Affine2D FromTrs(Vec2 translation, float rotationDegrees, Vec2 scale);
};

/// An orthographic 2D camera: world y up, screen y down, in output pixels.
struct View2D {
    Vec2 centre{0.0f, 0.0f};      ///< World point shown at the middle of the viewport.
    float size = 5.0f;            ///< Half the visible world height; must be > 0.
    float rotationDegrees = 0.0f; ///< Camera roll, counter-clockwise; the world appears turned the other way.
    Rect viewport{0, 0, 1, 1};    ///< Where the camera draws, in output pixels (x, y top-left).

    /// Output pixels per world unit.
    float PixelsPerUnit() const;
    /// Half the visible world width: size times the viewport's aspect ratio.
    float HalfWidth() const;
    /// World position to output pixel.
    Vec2 WorldToScreen(Vec2 world) const;
    /// Output pixel to world position; the inverse of WorldToScreen.
    Vec2 ScreenToWorld(Vec2 screen) const;
    /// The world-to-screen map, for Renderer2D::SetTransform.
    Affine2D WorldToScreenTransform() const;
};

} // namespace engine
