#pragma once

#include <memory>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"

namespace engine {

class World;

/// What a camera does to its pixels before drawing.
enum class CameraClearFlags {
    SolidColor, ///< Fill its viewport with backgroundColor.
    Nothing,    ///< Draw over what is there (a camera stacked on another).
};

/// An off-screen picture of a fixed pixel size that a camera draws into instead of the screen. The GPU texture is
/// made by the render system on first use and must not outlive the render device.
class RenderTexture {
public:
    /// Sizes are clamped to 1..8192 pixels.
    RenderTexture(int width, int height);
    /// Width in pixels.
    int Width() const { return width_; }
    /// Height in pixels.
    int Height() const { return height_; }
    /// The texture drawn into; null until a camera rendered into it with a device present.
    Texture* GetTexture() const { return texture_.get(); }

private:
    friend class RenderSystem;

    int width_;
    int height_;
    std::unique_ptr<Texture> texture_;
};

/// A half-line from origin along direction (unit length).
struct Ray {
    Vec3 origin{0.0f};    ///< Start point in world units.
    Vec3 direction{0.0f}; ///< Unit direction.
};

/// How one camera maps the world onto output pixels for one frame: orthographic, along the camera's own axes.
struct CameraView {
    Vec3 position{0.0f};              ///< Camera position in the world.
    Vec3 right{1.0f, 0.0f, 0.0f};     ///< World direction shown to the right.
    Vec3 up{0.0f, 1.0f, 0.0f};        ///< World direction shown upwards.
    Vec3 forward{0.0f, 0.0f, 1.0f};   ///< Viewing direction; depth grows along it.
    float size = 5.0f;                ///< Half the visible height in world units.
    float pixelsPerUnit = 108.0f;     ///< Output pixels per world unit.
    Rect pixelRect{0, 0, 1920, 1080}; ///< Where the camera draws, in output pixels from the top-left.

    /// World point to output pixel (y down).
    Vec2 ToPixel(const Vec3& world) const;
    /// Distance of a world point along the viewing direction from the camera.
    float Depth(const Vec3& world) const { return glm::dot(world - position, forward); }
    /// World point at an output pixel, depth world units in front of the camera.
    Vec3 FromPixel(Vec2 pixel, float depth) const;
};

/// An orthographic camera. It looks along its transform's +z with its +y up on screen: a 2D camera sits at z = -10
/// unrotated; a camera rotated by (90, 0, 0) looks down -y at a 3D scene with +z up on screen.
/// Screen points are output pixels from the top-left (y down) with z the depth in front of the camera; viewport
/// points are 0..1 from the bottom-left of the camera's viewport (y up).
class Camera : public Component {
public:
    /// Screen size used when no render device is present (pure headless tests).
    static constexpr int kDefaultScreenWidth = 1920;
    /// See kDefaultScreenWidth.
    static constexpr int kDefaultScreenHeight = 1080;

    float orthographicSize = 5.0f;                              ///< Half the visible height in world units, > 0.
    float depth = 0.0f;                                         ///< Draw order among cameras: lower draws first.
    Color backgroundColor = Color::FromBytes(30, 34, 48);       ///< Fill of SolidColor cameras.
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor; ///< Fill the viewport first or not.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};                          ///< Normalised viewport, x, y from the bottom-left.
    int cullingMask = -1;                                       ///< Bit n set: objects on layer n are drawn.
    std::shared_ptr<RenderTexture> targetTexture;               ///< Draw into this instead of the screen when set.

    /// Registers with the world's render system.
    void OnEnable() override;
    /// Leaves the render system.
    void OnDisable() override;

    /// The first enabled camera tagged "MainCamera", else the first enabled camera, else null.
    static Camera* Main(const World& world);

    /// Width and height in pixels of what this camera draws into (target texture or screen).
    glm::ivec2 OutputSize() const;
    /// The camera's viewport in output pixels from the top-left.
    Rect PixelRect() const;
    /// Viewport width in pixels.
    int PixelWidth() const;
    /// Viewport height in pixels.
    int PixelHeight() const;
    /// Viewport width over height.
    float Aspect() const;
    /// The mapping of this frame for the given output size.
    CameraView ViewFor(glm::ivec2 outputSize) const;
    /// The mapping for OutputSize().
    CameraView View() const;
    /// True when objects on layer are drawn by this camera.
    bool SeesLayer(int layer) const;

    /// World point to screen point (pixels, y down; z = depth in front of the camera).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// Screen point (pixels, y down; z = depth in front of the camera) to world point.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// Viewport point (0..1 from the bottom-left; z = depth) to world point.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    /// World point to viewport point (0..1 from the bottom-left; z = depth).
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// The ray through a screen pixel along the viewing direction, starting at the camera's plane.
    Ray ScreenPointToRay(Vec2 screen) const;

    /// Order in which cameras were enabled, to break depth ties.
    uint64_t EnableSequence() const { return enableSequence_; }

private:
    uint64_t enableSequence_ = 0;
};

/// A rectangle is [x, y, w, h] or {"x", "y", "w", "h"}.
template <> struct FieldCodec<Rect> {
    static bool Read(const Json& value, Rect& out, LoadContext& ctx) {
        static const char* const names[] = {"x", "y", "w", "h"};
        return ReadFloats(value, &out.x, 4, names, ctx);
    }
    static void Remap(Rect&, const RefRemap&) {}
};

} // namespace engine
