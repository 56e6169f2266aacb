/*
 * Draws triangles and rectangles into 32-bit ARGB memory on the CPU, and builds the chain of
 * shrunken textures the triangles sample. DrawTriangles passes each index triple to DrawTriangle,
 * which sorts the corners from top to bottom, sets up a plane for each value that varies, picks
 * one texture level and walks the rows; SpanPainter then colours one run of pixels per row. A
 * pixel belongs to a triangle when its centre does, with left and top edges included and right and
 * bottom ones left out, so triangles sharing an edge do not paint a pixel twice. The clip must lie
 * inside the target, because the pixel loops do no bounds checks of their own.
 */
#include "engine/render/software_rasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// x * y / 255, rounded, for 0..255 inputs.
inline uint32_t Mul255(uint32_t x, uint32_t y) {
    // Gives the exact rounded quotient without a division: 200 * 128 makes t = 25728, and (25728 +
    // 100) >> 8 = 100, where 25600 / 255 is 100.4. A factor of 255 returns the other factor
    // unchanged, which the shortcuts for white and opaque colours rely on.
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

struct Rgba {
    uint32_t r, g, b, a;
};

inline Rgba Unpack(uint32_t argb) {
    return {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24};
}

// Each channel must be at most 255, or its upper bits would spill into the neighbouring channel.
inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return a << 24 | r << 16 | g << 8 | b;
}

// SDL's equations: blend  dst = src * srcA + dst * (1 - srcA), dstA = srcA + dstA * (1 - srcA);
// add  dst = src * srcA + dst; mod  dst = src * dst; none  dst = src.
inline __attribute__((always_inline)) uint32_t BlendPixel(uint32_t dst, const Rgba& s, SDL_BlendMode mode) {
    switch (mode) {
    case SDL_BLENDMODE_NONE:
        return Pack(s.r, s.g, s.b, s.a);
    // Adding can reach 510 per channel, hence the clamp. The target's own alpha is kept, here and
    // in MOD.
    case SDL_BLENDMODE_ADD: {
        const Rgba d = Unpack(dst);
        return Pack(std::min(d.r + Mul255(s.r, s.a), 255u), std::min(d.g + Mul255(s.g, s.a), 255u),
                    std::min(d.b + Mul255(s.b, s.a), 255u), d.a);
    }
    case SDL_BLENDMODE_MOD: {
        const Rgba d = Unpack(dst);
        return Pack(Mul255(s.r, d.r), Mul255(s.g, d.g), Mul255(s.b, d.b), d.a);
    }
    // Also takes any mode not listed above. No clamp is needed: the two weights add up to 255, so
    // even 255 over 255 at alpha 128 gives 128 + 127 = 255.
    default: {
        if (s.a == 255) {
            return Pack(s.r, s.g, s.b, 255);
        }
        if (s.a == 0) {
            return dst;
        }
        const Rgba d = Unpack(dst);
        const uint32_t keep = 255 - s.a;
        return Pack(Mul255(s.r, s.a) + Mul255(d.r, keep), Mul255(s.g, s.a) + Mul255(d.g, keep),
                    Mul255(s.b, s.a) + Mul255(d.b, keep), s.a + Mul255(d.a, keep));
    }
    }
}

// With the mode known at compile time, the switch of BlendPixel folds away.
template <SDL_BlendMode Mode> inline uint32_t Blend(uint32_t dst, const Rgba& s) {
    return BlendPixel(dst, s, Mode);
}

// Copies texels along one row of a triangle: nearest texel at 16.16 fixed-point texture coordinates, multiplied by
// the colour unless it is white, blended with Mode.
template <SDL_BlendMode Mode, bool White>
void TexturedSpan(uint32_t* row, int x0, int x1, const PixelSource& texture, int64_t u, int64_t v, int64_t du,
                  int64_t dv, const Rgba& tint) {
    // Coordinates are clamped to the first and last texel, so whatever lies outside the texture
    // repeats its border instead of wrapping round.
    const int64_t maxU = static_cast<int64_t>(texture.width - 1) << 16;
    const int64_t maxV = static_cast<int64_t>(texture.height - 1) << 16;
    for (int x = x0; x < x1; ++x, u += du, v += dv) {
        const auto tx = static_cast<ptrdiff_t>(std::clamp<int64_t>(u, 0, maxU) >> 16);
        const auto ty = static_cast<ptrdiff_t>(std::clamp<int64_t>(v, 0, maxV) >> 16);
        const uint32_t texel = texture.pixels[ty * texture.pitch + tx];
        // Alpha is the top byte, so comparing the whole word tells opaque (0xFF......) and fully
        // transparent (0x00......) texels apart without unpacking them. The first are copied and
        // the second skipped, which is what blending would give.
        if constexpr (Mode == SDL_BLENDMODE_BLEND && White) {
            if (texel >= 0xFF000000u) {
                row[x] = texel;
                continue;
            }
            if (texel < 0x01000000u) {
                continue;
            }
        }
        Rgba s = Unpack(texel);
        if constexpr (!White) {
            if constexpr (Mode == SDL_BLENDMODE_BLEND) {
                if (s.a == 0) {
                    continue;
                }
                // Two opaque factors give an opaque result, so the target pixel need not be read.
                if (s.a == 255 && tint.a == 255) {
                    row[x] = Pack(Mul255(s.r, tint.r), Mul255(s.g, tint.g), Mul255(s.b, tint.b), 255);
                    continue;
                }
            }
            s = {Mul255(s.r, tint.r), Mul255(s.g, tint.g), Mul255(s.b, tint.b), Mul255(s.a, tint.a)};
        }
        row[x] = Blend<Mode>(row[x], s);
    }
}

template <SDL_BlendMode Mode>
void TexturedSpan(bool white, uint32_t* row, int x0, int x1, const PixelSource& texture, int64_t u, int64_t v,
                  int64_t du, int64_t dv, const Rgba& tint) {
    // Turns the run-time flag into a template argument once per span, so the pixel loop does not
    // test it.
    if (white) {
        TexturedSpan<Mode, true>(row, x0, x1, texture, u, v, du, dv, tint);
    } else {
        TexturedSpan<Mode, false>(row, x0, x1, texture, u, v, du, dv, tint);
    }
}

// A value across the triangle's plane: value(x, y) = atOrigin + dx * x + dy * y.
struct Plane {
    float atOrigin = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    float At(float x, float y) const { return atOrigin + dx * x + dy * y; }
};

struct Triangle {
    const SDL_Vertex* v[3];
    float inverseArea2; // 1 / (twice the signed area)
};

// Solves for the plane through the three corners. For corners (0, 0), (4, 0), (0, 4) with values
// 0, 8, 0, twice the area is 16, so dx = 8 * 4 / 16 = 2, dy = 0 and atOrigin = 0. The area is
// signed, so the values must come in the same corner order it was computed with.
Plane PlaneOf(const Triangle& t, float a0, float a1, float a2) {
    const SDL_FPoint p0 = t.v[0]->position;
    const SDL_FPoint p1 = t.v[1]->position;
    const SDL_FPoint p2 = t.v[2]->position;
    Plane plane;
    plane.dx = ((a1 - a0) * (p2.y - p0.y) - (a2 - a0) * (p1.y - p0.y)) * t.inverseArea2;
    plane.dy = ((a2 - a0) * (p1.x - p0.x) - (a1 - a0) * (p2.x - p0.x)) * t.inverseArea2;
    plane.atOrigin = a0 - plane.dx * p0.x - plane.dy * p0.y;
    return plane;
}

// Where an edge crosses the row at height y. The edge's end points are always taken top first, so the two
// triangles on either side of an edge compute the very same x for it.
inline float EdgeX(SDL_FPoint top, SDL_FPoint bottom, float y) {
    return top.x + (y - top.y) * (bottom.x - top.x) / (bottom.y - top.y);
}

// Points at the same height are ordered by x, so a level edge also has one definite first end,
// whichever triangle it is seen from.
inline bool Above(SDL_FPoint a, SDL_FPoint b) {
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

// The first pixel whose centre lies at or after edge. Edges far outside any screen (or not a number, from a
// near-flat edge) are held to a range an int can take; the clip cuts them back anyway.
inline int FirstCentreAtOrAfter(float edge) {
    // Not a number fails both comparisons and becomes -1e8; std::clamp would have passed it on to
    // the int cast.
    const float bounded = edge > 1e8f ? 1e8f : (edge > -1e8f ? edge : -1e8f);
    // An edge at 2.5 gives 2, as the centre of pixel 2 lies right on it; an edge at 2.6 gives 3.
    // Used for a span's exclusive end too, the same rule hands a centre on a shared edge to the
    // right-hand triangle only.
    return static_cast<int>(std::ceil(bounded - 0.5f));
}

// Holds what stays the same across one triangle, so that Paint needs only a row and a range. When
// uniform is set, colour and packed hold the colour and the planes r, g, b, a stay unset;
// otherwise it is the other way round. The planes u and v matter only with a texture.
struct SpanPainter {
    const PixelTarget& target;
    const PixelSource* texture;
    SDL_BlendMode blend;
    bool uniform = false;
    Rgba colour{};
    uint32_t packed = 0;
    Plane r, g, b, a, u, v;

    // Paints pixels x0 up to but not including x1 of row y, through the cheapest loop that fits:
    // plain fill, one colour blended, gradient, texture with one tint, or texture with a gradient
    // tint. The range must already be clipped.
    void Paint(int y, int x0, int x1) const {
        uint32_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch;
        const float cy = static_cast<float>(y) + 0.5f;
        if (texture == nullptr && uniform) {
            // The result does not depend on what is in the target, so the packed colour is simply
            // written.
            if (blend == SDL_BLENDMODE_NONE || (blend == SDL_BLENDMODE_BLEND && colour.a == 255)) {
                std::fill(row + x0, row + x1, packed);
                return;
            }
            if (blend == SDL_BLENDMODE_BLEND) {
                for (int x = x0; x < x1; ++x) {
                    row[x] = Blend<SDL_BLENDMODE_BLEND>(row[x], colour);
                }
                return;
            }
            for (int x = x0; x < x1; ++x) {
                row[x] = BlendPixel(row[x], colour, blend);
            }
            return;
        }
        // Colours are evaluated once at the first pixel's centre and then stepped by dx. With a
        // uniform colour this is skipped, since the planes were not set up.
        const float cx = static_cast<float>(x0) + 0.5f;
        float cr = 0, cg = 0, cb = 0, ca = 0;
        if (!uniform) {
            cr = r.At(cx, cy);
            cg = g.At(cx, cy);
            cb = b.At(cx, cy);
            ca = a.At(cx, cy);
        }
        if (texture == nullptr) {
            for (int x = x0; x < x1; ++x) {
                const Rgba s{Channel(cr), Channel(cg), Channel(cb), Channel(ca)};
                row[x] = BlendPixel(row[x], s, blend);
                cr += r.dx;
                cg += g.dx;
                cb += b.dx;
                ca += a.dx;
            }
            return;
        }
        // Texture coordinates count from the row's first pixel centre, never from where the span starts: a span cut
        // short by a clip then reads the very texels the whole span reads.
        const float width = static_cast<float>(texture->width);
        const float height = static_cast<float>(texture->height);
        const float rowU = u.At(0.5f, cy) * width;
        const float rowV = v.At(0.5f, cy) * height;
        const float du = u.dx * width;
        const float dv = v.dx * height;
        if (uniform) {
            // Multiplying by 255 changes nothing, so a white tint can skip the multiplication and
            // give the same pixels.
            const bool white = colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
            // Held to a range where 16.16 steps across a whole row cannot overflow.
            const auto fixed = [](float value) {
                // 16.16 fixed point: texel position 2.5 becomes 163840, and shifting right by 16
                // gives texel 2. Rounding down, not towards zero, keeps the steps even across
                // zero.
                return static_cast<int64_t>(std::floor(std::clamp(value, -1e9f, 1e9f) * 65536.0f));
            };
            const int64_t fdu = fixed(du);
            const int64_t fdv = fixed(dv);
            const int64_t fu = fixed(rowU) + fdu * x0;
            const int64_t fv = fixed(rowV) + fdv * x0;
            // The mode is chosen once per span, so each pixel loop is compiled for a single mode.
            switch (blend) {
            case SDL_BLENDMODE_NONE:
                TexturedSpan<SDL_BLENDMODE_NONE>(white, row, x0, x1, *texture, fu, fv, fdu, fdv, colour);
                break;
            case SDL_BLENDMODE_ADD:
                TexturedSpan<SDL_BLENDMODE_ADD>(white, row, x0, x1, *texture, fu, fv, fdu, fdv, colour);
                break;
            case SDL_BLENDMODE_MOD:
                TexturedSpan<SDL_BLENDMODE_MOD>(white, row, x0, x1, *texture, fu, fv, fdu, fdv, colour);
                break;
            default:
                TexturedSpan<SDL_BLENDMODE_BLEND>(white, row, x0, x1, *texture, fu, fv, fdu, fdv, colour);
                break;
            }
            return;
        }
        for (int x = x0; x < x1; ++x) {
            const float tu = rowU + du * static_cast<float>(x);
            const float tv = rowV + dv * static_cast<float>(x);
            // Clamped while still a float, so a coordinate far outside the texture is brought into
            // range before the cast to int.
            const auto tx = static_cast<int>(std::clamp(std::floor(tu), 0.0f, width - 1.0f));
            const auto ty = static_cast<int>(std::clamp(std::floor(tv), 0.0f, height - 1.0f));
            const uint32_t texel = texture->pixels[static_cast<ptrdiff_t>(ty) * texture->pitch + tx];
            const Rgba m{Channel(cr), Channel(cg), Channel(cb), Channel(ca)};
            Rgba s = Unpack(texel);
            s = {Mul255(s.r, m.r), Mul255(s.g, m.g), Mul255(s.b, m.b), Mul255(s.a, m.a)};
            cr += r.dx;
            cg += g.dx;
            cb += b.dx;
            ca += a.dx;
            row[x] = BlendPixel(row[x], s, blend);
        }
    }

    // Adding 0.5 rounds to nearest: 127.6 becomes 128. The clamp catches sums that stray just past
    // either end of the range, and turns 255.5 back into 255.
    static uint32_t Channel(float value) { return static_cast<uint32_t>(std::clamp(value + 0.5f, 0.0f, 255.0f)); }
};

// The level whose texels are closest to one per screen pixel without being larger than a pixel.
int LevelFor(const MipChain& chain, const Plane& u, const Plane& v) {
    const PixelSource& full = chain.Level(0);
    const float w = static_cast<float>(full.width);
    const float h = static_cast<float>(full.height);
    // The planes hold texture coordinates per pixel, so multiplying by the full size gives texels
    // per pixel along each screen axis. The larger of the two decides.
    const float alongX = std::hypot(u.dx * w, v.dx * h);
    const float alongY = std::hypot(u.dy * w, v.dy * h);
    const float texelsPerPixel = std::max(alongX, alongY);
    // Written as a negated test so that not a number also picks the full-size level.
    if (!(texelsPerPixel >= 2.0f)) {
        return 0;
    }
    // A 256-texel texture shown across 64 pixels has 4 texels per pixel, giving level 2, which is
    // 64 texels wide. Rounding down makes 3 texels per pixel use level 1, the sharper choice.
    const int level = static_cast<int>(std::floor(std::log2(texelsPerPixel)));
    return std::min(level, chain.LevelCount() - 1);
}

void DrawTriangle(const PixelTarget& target, const PixelRect& clip, const SDL_Vertex& a, const SDL_Vertex& b,
                  const SDL_Vertex& c, const MipChain* chain, SDL_BlendMode blend) {
    // Most triangles handed over for a small dirty area lie wholly outside it.
    const float clipLeft = static_cast<float>(clip.x);
    const float clipTop = static_cast<float>(clip.y);
    const float clipRight = static_cast<float>(clip.x + clip.w);
    const float clipBottom = static_cast<float>(clip.y + clip.h);
    // Only rejects triangles wholly beyond one side. One that passes a corner of the clip
    // diagonally gets through and simply yields empty spans below.
    if ((a.position.x < clipLeft && b.position.x < clipLeft && c.position.x < clipLeft) ||
        (a.position.x > clipRight && b.position.x > clipRight && c.position.x > clipRight) ||
        (a.position.y < clipTop && b.position.y < clipTop && c.position.y < clipTop) ||
        (a.position.y > clipBottom && b.position.y > clipBottom && c.position.y > clipBottom)) {
        return;
    }
    std::array<const SDL_Vertex*, 3> v{&a, &b, &c};
    // Afterwards the long edge runs from v[0] to v[2], and the two short ones meet at v[1].
    // Sorting pointers keeps each corner's colour and texture coordinate with its position.
    std::sort(v.begin(), v.end(),
              [](const SDL_Vertex* l, const SDL_Vertex* r) { return Above(l->position, r->position); });
    const SDL_FPoint top = v[0]->position;
    const SDL_FPoint middle = v[1]->position;
    const SDL_FPoint bottom = v[2]->position;
    const float area2 = (middle.x - top.x) * (bottom.y - top.y) - (bottom.x - top.x) * (middle.y - top.y);
    // The negated comparison is also true for not a number, and isfinite catches infinity, so the
    // division by area2 below is well defined.
    if (!(std::abs(area2) > 1e-6f) || !std::isfinite(area2)) {
        return; // no area, or not a number
    }
    // Rows follow the same centre rule as columns: from 1.2 to 4.5 they are 1, 2 and 3, and row 4,
    // whose centre lies exactly on 4.5, is left to a triangle below.
    const int yStart = std::max(FirstCentreAtOrAfter(top.y), clip.y);
    const int yEnd = std::min(FirstCentreAtOrAfter(bottom.y), clip.y + clip.h);
    if (yStart >= yEnd) {
        return;
    }
    SpanPainter painter{target, nullptr, blend, false, {}, 0, {}, {}, {}, {}, {}, {}};
    const SDL_Color c0 = v[0]->color;
    const SDL_Color c1 = v[1]->color;
    const SDL_Color c2 = v[2]->color;
    // Three equal corner colours would interpolate to that same colour everywhere, so the planes
    // can be left out and the quicker loops used.
    painter.uniform = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g && c0.b == c1.b && c0.b == c2.b &&
                      c0.a == c1.a && c0.a == c2.a;
    const Triangle triangle{{v[0], v[1], v[2]}, 1.0f / area2};
    if (painter.uniform) {
        painter.colour = {c0.r, c0.g, c0.b, c0.a};
        painter.packed = Pack(c0.r, c0.g, c0.b, c0.a);
    } else {
        painter.r = PlaneOf(triangle, c0.r, c1.r, c2.r);
        painter.g = PlaneOf(triangle, c0.g, c1.g, c2.g);
        painter.b = PlaneOf(triangle, c0.b, c1.b, c2.b);
        painter.a = PlaneOf(triangle, c0.a, c1.a, c2.a);
    }
    if (chain != nullptr) {
        painter.u = PlaneOf(triangle, v[0]->tex_coord.x, v[1]->tex_coord.x, v[2]->tex_coord.x);
        painter.v = PlaneOf(triangle, v[0]->tex_coord.y, v[1]->tex_coord.y, v[2]->tex_coord.y);
        // Texture coordinates change at a constant rate across a triangle, so one level suits all
        // of its pixels.
        painter.texture = &chain->Level(LevelFor(*chain, painter.u, painter.v));
    }
    // With y pointing down, the middle point lies left of the long edge exactly when the signed area is negative.
    const bool middleOnLeft = area2 < 0.0f;
    const int clipEnd = clip.x + clip.w;
    for (int y = yStart; y < yEnd; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        const float longX = EdgeX(top, bottom, cy);
        // In a flat-topped triangle top.y equals middle.y, so no row takes the upper short edge,
        // whose zero height would be the divisor.
        const float shortX = cy < middle.y ? EdgeX(top, middle, cy) : EdgeX(middle, bottom, cy);
        const float left = middleOnLeft ? shortX : longX;
        const float right = middleOnLeft ? longX : shortX;
        // The clip is applied after the edges are rounded to pixels, so a clipped draw covers the
        // same pixels as a full one, only fewer of them.
        const int x0 = std::max(FirstCentreAtOrAfter(left), clip.x);
        const int x1 = std::min(FirstCentreAtOrAfter(right), clipEnd);
        if (x0 < x1) {
            painter.Paint(y, x0, x1);
        }
    }
}

} // namespace

// Indices must refer to existing vertices, and the target's pitch counts pixels, not bytes. A null
// texture draws the vertex colours alone. Leftover indices that do not fill a triple are ignored:
// 7 indices draw two triangles.
void SoftwareRasterizer::DrawTriangles(const PixelTarget& target, const PixelRect& clip, const SDL_Vertex* vertices,
                                       const int* indices, int indexCount, const MipChain* texture,
                                       SDL_BlendMode blend) {
    if (clip.w <= 0 || clip.h <= 0) {
        return;
    }
    for (int i = 0; i + 2 < indexCount; i += 3) {
        DrawTriangle(target, clip, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], texture,
                     blend);
    }
}

// Also false when the renderer's information cannot be read.
bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Copies the pixels, so the chain does not depend on the caller's memory afterwards. Each level
// halves the one before, rounding up, until a single texel is left: 5 x 3, 3 x 2, 2 x 1, 1 x 1.
MipChain::MipChain(const uint32_t* pixels, int pitch, int width, int height) {
    storage_.emplace_back(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels + static_cast<ptrdiff_t>(y) * pitch, width,
                    storage_.back().begin() + static_cast<ptrdiff_t>(y) * width);
    }
    // Levels point into the buffers held by storage_. Moving a vector keeps its buffer in place,
    // so these pointers stay valid while storage_ grows. The copy has no row padding, so its pitch
    // equals its width.
    levels_.push_back({storage_.back().data(), width, width, height});
    while (width > 1 || height > 1) {
        const int w = (width + 1) / 2;
        const int h = (height + 1) / 2;
        const std::vector<uint32_t>& above = storage_.back();
        std::vector<uint32_t> level(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Colours are weighted by their alpha, so transparent texels do not darken the edges.
                uint32_t sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        // With an odd size the last column or row is read twice: at width 5, x = 2
                        // wants columns 4 and 5 and gets 4 both times.
                        const int sx = std::min(2 * x + dx, width - 1);
                        const int sy = std::min(2 * y + dy, height - 1);
                        const Rgba p = Unpack(
                            above[static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)]);
                        sum[0] += p.r * p.a;
                        sum[1] += p.g * p.a;
                        sum[2] += p.b * p.a;
                        sum[3] += p.a;
                    }
                }
                const uint32_t alpha = sum[3];
                // Two opaque red texels and two transparent ones sum to alpha 510: red stays (255
                // * 510 + 255) / 510 = 255, and alpha becomes 512 / 4 = 128. The halves added
                // before dividing round to nearest, and the zero case avoids dividing by 0.
                level[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    alpha == 0 ? 0
                               : Pack((sum[0] + alpha / 2) / alpha, (sum[1] + alpha / 2) / alpha,
                                      (sum[2] + alpha / 2) / alpha, (alpha + 2) / 4);
            }
        }
        storage_.push_back(std::move(level));
        levels_.push_back({storage_.back().data(), w, w, h});
        // The next pass reads the level just stored, so the size must follow it.
        width = w;
        height = h;
    }
}

// Overwrites the pixels, alpha included, without blending or clipping, so rect must lie inside the
// target. A width or height of 0 writes nothing.
void SoftwareRasterizer::FillRect(const PixelTarget& target, const PixelRect& rect, uint32_t argb) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        uint32_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch;
        std::fill(row + rect.x, row + rect.x + rect.w, argb);
    }
}

} // namespace engine
