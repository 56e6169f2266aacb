/*
 * Converts between world points, output pixels and viewport fractions for an orthographic camera,
 * and keeps the camera listed with the render system while it is enabled. ViewFor takes a snapshot
 * of transform, size and viewport; the point conversions build a fresh one through View and leave
 * the arithmetic to CameraView. Pixel y runs down while world up and viewport y run up, so
 * crossings between them flip the vertical axis.
 */
#include "engine/graphics/camera.h"

#include <algorithm>

#include "engine/graphics/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)) {}

Vec2 CameraView::ToPixel(const Vec3& world) const {
    const Vec3 d = world - position;
    const Vec2 centre = pixelRect.Centre();
    // With the centre at y = 540 and 108 pixels per unit, a point 2 units up lands at 540 - 216 =
    // 324.
    return {centre.x + glm::dot(d, right) * pixelsPerUnit, centre.y - glm::dot(d, up) * pixelsPerUnit};
}

Vec3 CameraView::FromPixel(Vec2 pixel, float depth) const {
    const Vec2 centre = pixelRect.Centre();
    const float x = (pixel.x - centre.x) / pixelsPerUnit;
    const float y = (centre.y - pixel.y) / pixelsPerUnit;
    return position + right * x + up * y + forward * depth;
}

void Camera::OnEnable() {
    static uint64_t sequence = 0;
    // Counting starts at 1 and is shared by all cameras; enabling a camera again gives it a new,
    // later number.
    enableSequence_ = ++sequence;
    GetWorld().GetSystem<RenderSystem>().AddCamera(*this);
}

void Camera::OnDisable() {
    if (RenderSystem* system = GetWorld().FindSystem<RenderSystem>()) {
        system->RemoveCamera(*this);
    }
}

Camera* Camera::Main(const World& world) {
    const RenderSystem* system = world.FindSystem<RenderSystem>();
    if (system == nullptr) {
        return nullptr;
    }
    // Fallback only: a tagged camera further down the list still wins, so the loop must run on
    // after finding this one.
    Camera* first = nullptr;
    for (Camera* camera : system->Cameras()) {
        if (camera->IsDestroyed() || !camera->IsActiveAndEnabled()) {
            continue;
        }
        if (camera->GetObject().tag == "MainCamera") {
            return camera;
        }
        if (first == nullptr) {
            first = camera;
        }
    }
    return first;
}

glm::ivec2 Camera::OutputSize() const {
    if (targetTexture) {
        return {targetTexture->Width(), targetTexture->Height()};
    }
    if (const RenderSystem* system = GetWorld().FindSystem<RenderSystem>()) {
        return system->ScreenSize();
    }
    return {kDefaultScreenWidth, kDefaultScreenHeight};
}

Rect Camera::PixelRect() const {
    return View().pixelRect;
}

int Camera::PixelWidth() const {
    // Adding a half before the cast rounds to the nearest pixel instead of cutting off: 639.6
    // becomes 640.
    return static_cast<int>(PixelRect().w + 0.5f);
}

int Camera::PixelHeight() const {
    return static_cast<int>(PixelRect().h + 0.5f);
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return pixels.h > 0.0f ? pixels.w / pixels.h : 1.0f;
}

CameraView Camera::ViewFor(glm::ivec2 outputSize) const {
    CameraView view;
    const Transform& transform = GetTransform();
    view.position = transform.Position();
    view.right = transform.Right();
    view.up = transform.Up();
    view.forward = transform.Forward();
    // The lower bound keeps a zero or negative size from breaking the division that gives
    // pixelsPerUnit.
    view.size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The far edges are clamped, not the width, so an overhanging viewport is cut off: x = 0.75
    // with w = 0.5 covers 0.75 to 1, a quarter of the output.
    const float x1 = std::clamp(rect.x + rect.w, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.h, 0.0f, 1.0f);
    const auto width = static_cast<float>(outputSize.x);
    const auto height = static_cast<float>(outputSize.y);
    // The top edge y1 becomes the pixel y: a lower half viewport (y = 0, h = 0.5) on 1080 rows
    // starts at row 540.
    view.pixelRect = {x0 * width, (1.0f - y1) * height, (x1 - x0) * width, (y1 - y0) * height};
    // 1080 pixels at size 5 give 1080 / 10 = 108. A viewport without height gets 1, so FromPixel
    // never divides by zero here.
    view.pixelsPerUnit = view.pixelRect.h > 0.0f ? view.pixelRect.h / (2.0f * view.size) : 1.0f;
    return view;
}

CameraView Camera::View() const {
    return ViewFor(OutputSize());
}

bool Camera::SeesLayer(int layer) const {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
    // are ruled out first.
    if (layer < 0 || layer > 31) {
        return false;
    }
    return (static_cast<uint32_t>(cullingMask) >> static_cast<uint32_t>(layer) & 1u) != 0;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const CameraView view = View();
    const Vec2 pixel = view.ToPixel(world);
    return {pixel.x, pixel.y, view.Depth(world)};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return View().FromPixel({screen.x, screen.y}, screen.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const CameraView view = View();
    const Rect& r = view.pixelRect;
    const Vec2 pixel{r.x + viewport.x * r.w, r.y + (1.0f - viewport.y) * r.h};
    return view.FromPixel(pixel, viewport.z);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const CameraView view = View();
    const Vec2 pixel = view.ToPixel(world);
    const Rect& r = view.pixelRect;
    // An empty viewport has no fractions to give; 0 stands in for the division.
    const float x = r.w > 0.0f ? (pixel.x - r.x) / r.w : 0.0f;
    const float y = r.h > 0.0f ? 1.0f - (pixel.y - r.y) / r.h : 0.0f;
    return {x, y, view.Depth(world)};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const CameraView view = View();
    return {view.FromPixel(screen, 0.0f), view.forward};
}

} // namespace engine
