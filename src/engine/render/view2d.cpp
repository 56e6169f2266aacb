/*
 * Builds the affine maps that carry world positions to output pixels and back. View2D derives its
 * map afresh from its fields on each call, so a changed field takes effect at once, and
 * ScreenToWorld inverts that same map.
 */
#include "engine/render/view2d.h"

#include <cmath>

namespace engine {

Affine2D Affine2D::operator*(const Affine2D& inner) const {
    Affine2D out;
    out.a = a * inner.a + b * inner.c;
    out.b = a * inner.b + b * inner.d;
    out.c = c * inner.a + d * inner.c;
    out.d = c * inner.b + d * inner.d;
    out.tx = a * inner.tx + b * inner.ty + tx;
    out.ty = c * inner.tx + d * inner.ty + ty;
    return out;
}

Affine2D Affine2D::Inverse() const {
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) {
        return {};
    }
    const float inv = 1.0f / det;
    Affine2D out;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    // The inverse offset is the old offset sent through the inverted linear part and negated, so
    // out.a to out.d must be set first.
    out.tx = -(out.a * tx + out.b * ty);
    out.ty = -(out.c * tx + out.d * ty);
    return out;
}

float Affine2D::Scale() const {
    return std::sqrt(std::abs(a * d - b * c));
}

Affine2D Affine2D::FromTrs(Vec2 translation, float rotationDegrees, Vec2 scale) {
    const float radians = glm::radians(rotationDegrees);
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    // With 90 degrees and scale (2, 1) the point (1, 0) is stretched to (2, 0), then turned to (0,
    // 2).
    return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, translation.x, translation.y};
}

float View2D::PixelsPerUnit() const {
    // A viewport 720 high with size 5 gives 72 pixels per unit.
    return size > 0.0f ? viewport.h / (2.0f * size) : 1.0f;
}

float View2D::HalfWidth() const {
    return viewport.h > 0.0f ? size * viewport.w / viewport.h : size;
}

Affine2D View2D::WorldToScreenTransform() const {
    const float ppu = PixelsPerUnit();
    // Move the camera centre to the origin, undo the camera roll, scale to pixels and flip y.
    const Affine2D toCamera =
        Affine2D::FromTrs({0, 0}, -rotationDegrees, {1, 1}) * Affine2D{1, 0, 0, 1, -centre.x, -centre.y};
    const Affine2D toPixels{ppu, 0, 0, -ppu, viewport.x + viewport.w * 0.5f, viewport.y + viewport.h * 0.5f};
    return toPixels * toCamera;
}

Vec2 View2D::WorldToScreen(Vec2 world) const {
    return WorldToScreenTransform().Apply(world);
}

Vec2 View2D::ScreenToWorld(Vec2 screen) const {
    // A viewport of height 0 makes the map singular; Inverse then yields the identity and the
    // screen point comes back unchanged.
    return WorldToScreenTransform().Inverse().Apply(screen);
}

} // namespace engine
