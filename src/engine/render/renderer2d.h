#pragma once

#include <SDL_render.h>

#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/coverage_grid.h"
#include "engine/render/damage_map.h"
#include "engine/render/frame_signature.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"
#include "engine/render/view2d.h"

namespace engine {

/// One textured, tinted quad. Sizes and positions are in the units of the renderer's current transform.
struct SpriteDesc {
    const Texture* texture = nullptr; ///< Null draws a solid quad in the tint colour.
    Vec2 position{0.0f, 0.0f};        ///< Where the pivot lands.
    Vec2 size{1.0f, 1.0f};            ///< Width and height.
    float rotationDegrees = 0.0f;     ///< Counter-clockwise as seen on screen, about the pivot.
    Vec2 pivot{0.5f, 0.5f};           ///< Point of the image at position: (0, 0) its bottom-left, (1, 1) its top-right.
    bool flipX = false;               ///< Mirror the image left to right.
    bool flipY = false;               ///< Mirror the image top to bottom.
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  ///< Region of the texture shown, 0..1, v = 0 at the image's top row.
    Color tint = Color::White();      ///< Multiplies the texture's colours.
};

/// Counters since the last ResetStats.
struct DrawStats {
    int drawCalls = 0;   ///< SDL_RenderGeometry calls issued.
    int triangles = 0;   ///< Triangles sent.
    int vertices = 0;    ///< Vertices sent.
    int opaqueCalls = 0; ///< Calls sent without blending because everything they draw is opaque.
};

/// Collects 2D geometry and draws it with as few SDL_RenderGeometry calls as possible: consecutive shapes
/// sharing a texture and blend mode go out as one call, in submission order. Pictures on one texture page share
/// its texture, and a solid shape up to kMaxJoiningSolidPixels drawn while the current call draws from a page joins
/// it, coloured from the page's white patch. A call in Alpha mode whose colours and pictures are all opaque goes out
/// unblended, which looks the same and costs a GL driver on the CPU far less, and a shape of zero alpha is not sent at
/// all. Call Flush before changing the render target, viewport or clip and at the end of the frame.
class Renderer2D {
public:
    /// Largest area, in output pixels, of a solid shape that joins a call drawing from a texture page.
    static constexpr float kMaxJoiningSolidPixels = 256.0f * 256.0f;

    /// The renderer must outlive this object.
    explicit Renderer2D(SDL_Renderer* renderer);

    /// Maps the coordinates of later draws to output pixels (identity: draw in pixels, y down). A transform
    /// that flips y (such as View2D's) marks a y-up world: images are always placed upright on screen.
    void SetTransform(const Affine2D& toScreen);
    /// The current transform.
    const Affine2D& Transform() const { return transform_; }
    /// True when the current transform flips y, i.e. later draws are in a y-up world.
    bool IsYUp() const { return yUp_; }
    /// Blend mode for later draws (Alpha by default).
    void SetBlendMode(BlendMode mode) { blend_ = mode; }

    /// A tinted, rotated, pivoted, flippable textured quad (or a solid one without texture).
    void DrawSprite(const SpriteDesc& sprite);
    /// A texture stretched over rect (x, y the top-left in pixel space, the bottom-left in a y-up world).
    void DrawImage(const Texture& texture, const Rect& rect, const Color& tint = Color::White());
    /// A solid axis-aligned rectangle.
    void FillRect(const Rect& rect, const Color& color);
    /// A rectangle with corners rounded by radius (clamped to half the shorter side); cornerSegments 0 = automatic.
    void FillRoundedRect(const Rect& rect, float radius, const Color& color, int cornerSegments = 0);
    /// A filled circle; segments 0 picks a count from its size on screen.
    void FillDisc(Vec2 centre, float radius, const Color& color, int segments = 0);
    /// A polyline of the given width with mitred joins; joins sharper than miterLimit (miter length over half
    /// the width) are bevelled. colors holds one colour for all points or one per point (a gradient).
    void DrawLineStrip(std::span<const Vec2> points, std::span<const Color> colors, float width, bool closed = false,
                       float miterLimit = 4.0f);
    /// Triangles over positions; indices in threes (empty: positions taken three by three). colors holds one
    /// colour or one per vertex; uvs (with a texture) one per vertex. Bad indices skip the mesh with an error line.
    void DrawMesh(std::span<const Vec2> positions, std::span<const Color> colors, std::span<const int> indices = {},
                  const Texture* texture = nullptr, std::span<const Vec2> uvs = {});

    /// Issues every collected shape to the renderer.
    void Flush();
    /// Counters of the calls made by Flush.
    const DrawStats& Stats() const { return stats_; }
    /// Zeroes the counters.
    void ResetStats() { stats_ = {}; }
    /// Number of SDL calls the collected shapes would take now.
    int PendingCalls() const { return static_cast<int>(runs_.size()); }
    /// While signature is set, Flush adds every call it makes to it. In a rehearsal Flush draws nothing: it only
    /// signs and marks the damage map (either may be null). Null and false (the default) just draw.
    void SetFrameSignature(FrameSignature* signature, bool rehearsal) {
        signature_ = signature;
        rehearsal_ = rehearsal;
    }

    /// While set, Flush marks every triangle it draws in grid (in output pixels); null (the default) stops that.
    void SetCoverage(CoverageGrid* grid) { coverage_ = grid; }
    /// While set, Flush mixes every triangle it draws or rehearses, with its texture, blend and vertices, into
    /// damage; null (the default) stops that.
    void SetDamageMap(DamageMap* damage) { damage_ = damage; }

private:
    struct Run {
        SDL_Texture* texture = nullptr;
        BlendMode blend = BlendMode::Alpha;
        bool opaque = true;  ///< Every vertex colour and every picture drawn (if any) have full alpha.
        bool onPage = false; ///< The texture is a page's; whiteUv is its white patch (kept, as the page may go first).
        Vec2 whiteUv{0.0f, 0.0f};
        int firstVertex = 0;
        int firstIndex = 0;
    };

    // Makes sure the last run matches the texture and blend mode and returns the run-relative index of the next
    // vertex, so callers can write their indices before pushing vertices. area is a solid shape's size in the
    // current units (0 for thin ones such as lines).
    int Reserve(const Texture* texture, int vertexCount, int indexCount, float area = 0.0f);
    // Adds a vertex of the shape last reserved; uv is a coordinate of its picture, mapped onto the run's texture.
    void PushVertex(Vec2 position, SDL_Color color, Vec2 uv = {0.0f, 0.0f});
    int SegmentsFor(float radius, int minimum, int maximum, float perSqrtPixel) const;
    // True when a shape of this colour would change no pixel in the current blend mode (zero alpha, blended or
    // added), so that it is not sent at all.
    bool Invisible(const Color& color) const;
    // Mixes each triangle of run (up to indexEnd) into the damage map.
    void MarkDamage(const Run& run, int indexEnd);

    SDL_Renderer* renderer_;
    Affine2D transform_;
    bool yUp_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    std::vector<SDL_Vertex> vertices_;
    std::vector<uint64_t> vertexSerials_; // Serial of the picture each vertex is drawn from (0: solid)
    std::vector<int> indices_;
    // The shape being added: its picture's serial, and where its picture's coordinates land on the run's texture
    // (origin + uv * scale; a solid shape has scale 0).
    uint64_t shapeSerial_ = 0;
    Vec2 uvOrigin_{0.0f, 0.0f};
    Vec2 uvScale_{0.0f, 0.0f};
    std::vector<Run> runs_;
    FrameSignature* signature_ = nullptr;
    bool rehearsal_ = false;
    CoverageGrid* coverage_ = nullptr;
    DamageMap* damage_ = nullptr;
    DrawStats stats_;
};

/// Converts a colour to SDL's 0..255 form.
SDL_Color ToSdlColor(const Color& color);

} // namespace engine
