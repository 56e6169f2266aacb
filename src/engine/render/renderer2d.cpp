/*
 * Turns sprites, filled shapes, line strips and meshes into coloured triangles, collects them in
 * shared vertex and index arrays, and sends them to SDL in batches. Each shape first calls
 * Reserve, which opens a run or extends the last one and sets the texture mapping; it then pushes
 * vertices and appends indices counted from that run's first vertex. Flush walks the runs in
 * drawing order, reports them to the damage map, signature and coverage where set, draws them
 * unless rehearsing, and empties the arrays. Positions are transformed as they are pushed, so a
 * new transform affects only later shapes.
 */
#include "engine/render/renderer2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/texture_page.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

SDL_BlendMode ToSdlBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
        return SDL_BLENDMODE_MOD;
    case BlendMode::None:
        return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Unit direction turned a quarter, (x, y) to (-y, x): from (0, 0) to (2, 0) gives (0, 1). The two
// points must differ, because normalising divides by their distance.
Vec2 Normal(Vec2 from, Vec2 to) {
    const Vec2 dir = glm::normalize(to - from);
    return {-dir.y, dir.x};
}

} // namespace

SDL_Color ToSdlColor(const Color& color) {
    return {ChannelToByte(color.r), ChannelToByte(color.g), ChannelToByte(color.b), ChannelToByte(color.a)};
}

Renderer2D::Renderer2D(SDL_Renderer* renderer) : renderer_(renderer) {}

// Tests the alpha byte SDL will receive, not the float. Zero alpha leaves the target unchanged
// under Alpha and Additive only: None still overwrites and Multiply ignores alpha, so those shapes
// must be drawn.
bool Renderer2D::Invisible(const Color& color) const {
    return ChannelToByte(color.a) == 0 && (blend_ == BlendMode::Alpha || blend_ == BlendMode::Additive);
}

// A negative determinant means the transform mirrors, as from a y-up space to SDL's y-down screen:
// a = 1, d = -1, b = c = 0 gives -1 and sets yUp_. DrawSprite and DrawImage rely on the flag.
void Renderer2D::SetTransform(const Affine2D& toScreen) {
    transform_ = toScreen;
    yUp_ = toScreen.a * toScreen.d - toScreen.b * toScreen.c < 0.0f;
}

// Must precede a shape's PushVertex calls, which use the run and mapping set here. The area is in
// untransformed units and matters only for solid shapes: 100 square units at scale 2 count as 400
// pixels against the joining limit.
int Renderer2D::Reserve(const Texture* texture, int vertexCount, int indexCount, float area) {
    SDL_Texture* sdl = texture != nullptr ? texture->Sdl() : nullptr;
    Run* last = runs_.empty() ? nullptr : &runs_.back();
    const bool sameBlend = last != nullptr && last->blend == blend_;
    // A solid shape joins a run drawing from a page: the page's white patch colours it as no texture would. A large
    // one starts a call of its own, where a rasteriser on the CPU fills it without sampling a texture (and without
    // blending when it is opaque), which costs more than the call it saves.
    const bool solidOnPage = texture == nullptr && sameBlend && last->onPage &&
                             area * transform_.Scale() * transform_.Scale() <= kMaxJoiningSolidPixels;
    // A run is one SDL call, so it holds one SDL texture and one blend. Pictures sharing an SDL
    // texture join, and a solid shape of whatever size joins a run that has no texture.
    if (!solidOnPage && (!sameBlend || last->texture != sdl)) {
        const TexturePage* page = texture != nullptr ? texture->Page() : nullptr;
        runs_.push_back({sdl, blend_, true, page != nullptr, page != nullptr ? page->WhiteUv() : Vec2{0.0f, 0.0f},
                         static_cast<int>(vertices_.size()), static_cast<int>(indices_.size())});
        // Adding a run may move the others in memory, so the pointer is taken afresh.
        last = &runs_.back();
    }
    // The blend applies to a whole call, so one texture with transparency makes the entire run
    // blended.
    if (texture != nullptr && !texture->IsOpaque()) {
        last->opaque = false;
    }
    // Shapes give UVs from 0 to 1 across their picture, and these map them to its region: with x =
    // 0.25 and w = 0.5, u = 0.5 becomes 0.5 and u = 1 becomes 0.75.
    if (texture != nullptr) {
        const Rect& uv = texture->UvRect();
        shapeSerial_ = texture->Serial();
        uvOrigin_ = {uv.x, uv.y};
        uvScale_ = {uv.w, uv.h};
    } else {
        // The zero scale sends whatever UV is pushed to the origin, so every vertex of a solid
        // shape on a page samples its white patch.
        shapeSerial_ = 0;
        uvOrigin_ = solidOnPage ? last->whiteUv : Vec2{0.0f, 0.0f};
        uvScale_ = {0.0f, 0.0f};
    }
    vertices_.reserve(vertices_.size() + static_cast<size_t>(vertexCount));
    vertexSerials_.reserve(vertices_.capacity());
    indices_.reserve(indices_.size() + static_cast<size_t>(indexCount));
    // Flush hands SDL a pointer to the run's first vertex, so indices count from there: a run
    // starting at vertex 100 with 108 vertices stored gives 8.
    return static_cast<int>(vertices_.size()) - last->firstVertex;
}

// Needs an open run. One vertex with alpha below 255 is enough to make its whole run blended.
void Renderer2D::PushVertex(Vec2 position, SDL_Color color, Vec2 uv) {
    const Vec2 screen = transform_.Apply(position);
    if (color.a != 255) {
        runs_.back().opaque = false;
    }
    const Vec2 mapped = uvOrigin_ + uv * uvScale_;
    vertices_.push_back({{screen.x, screen.y}, color, {mapped.x, mapped.y}});
    // Kept in step with vertices_, one serial per vertex, so that both can be read with the same
    // offsets.
    vertexSerials_.push_back(shapeSerial_);
}

// Growing with the square root of the on-screen radius keeps the gap between chord and arc about
// constant. At 6 per root pixel a disc of 100 pixels gets 60 segments, with a gap near 0.14 pixel.
int Renderer2D::SegmentsFor(float radius, int minimum, int maximum, float perSqrtPixel) const {
    const float pixels = std::abs(radius) * transform_.Scale();
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(pixels) * perSqrtPixel)), minimum, maximum);
}

void Renderer2D::DrawSprite(const SpriteDesc& sprite) {
    if (Invisible(sprite.tint)) {
        return;
    }
    // The pivot is a fraction of the size from the lower-left corner: size (4, 2) with pivot (0.5,
    // 0.5) spans (-2, -1) to (2, 1), and the rotation turns about the origin between them.
    const float x0 = -sprite.pivot.x * sprite.size.x;
    const float y0 = -sprite.pivot.y * sprite.size.y;
    const float x1 = x0 + sprite.size.x;
    const float y1 = y0 + sprite.size.y;
    float u0 = sprite.uv.x;
    float u1 = sprite.uv.x + sprite.uv.w;
    float vTop = sprite.uv.y;
    float vBottom = sprite.uv.y + sprite.uv.h;
    // Flipping swaps texture coordinates rather than corners, so the quad, its pivot and its
    // rotation stay as they are.
    if (sprite.flipX) {
        std::swap(u0, u1);
    }
    if (sprite.flipY) {
        std::swap(vTop, vBottom);
    }
    float cs = 1.0f;
    float sn = 0.0f;
    if (sprite.rotationDegrees != 0.0f) {
        const float radians = glm::radians(sprite.rotationDegrees);
        cs = std::cos(radians);
        sn = std::sin(radians);
    }
    // Corners are laid out y-up; in a y-down space they are mirrored so the image stays upright on screen.
    const float mirror = yUp_ ? 1.0f : -1.0f;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // Same order as corners. v grows downwards in the picture, so the lower corners take vBottom.
    const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    const SDL_Color color = ToSdlColor(sprite.tint);
    Vec2 points[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 c = corners[i];
        // The mirror is applied after the rotation, so positive degrees turn the same way on
        // screen in y-up and y-down spaces.
        points[i] = {sprite.position.x + c.x * cs - c.y * sn, sprite.position.y + mirror * (c.x * sn + c.y * cs)};
    }
    // SDL's software renderer turns two triangles that cover an axis-aligned screen rectangle into a plain copy
    // that assumes the picture's width runs along the screen's x axis; a picture turned a quarter is then drawn
    // mirrored across its diagonal. Fanning such a quad around its centre keeps it out of that shortcut.
    const Vec2 widthOnScreen = transform_.ApplyVector(points[1] - points[0]);
    // True when the bottom edge runs along the screen's y axis to within a thousandth. An upright
    // width of (4, 0) fails, while a zero-width sprite passes and is fanned too.
    const bool quarterTurned =
        sprite.texture != nullptr && std::abs(widthOnScreen.x) <= 1e-3f * std::abs(widthOnScreen.y);
    const int base =
        Reserve(sprite.texture, quarterTurned ? 5 : 4, quarterTurned ? 12 : 6, std::abs(sprite.size.x * sprite.size.y));
    for (int i = 0; i < 4; ++i) {
        PushVertex(points[i], color, uvs[i]);
    }
    if (!quarterTurned) {
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return;
    }
    // The centre takes the midpoint of opposite corners in both position and UV, so the four
    // triangles show the same picture as two would.
    PushVertex((points[0] + points[2]) * 0.5f, color, (uvs[0] + uvs[2]) * 0.5f);
    const int centre = base + 4;
    for (int i = 0; i < 4; ++i) {
        indices_.insert(indices_.end(), {centre, base + i, base + (i + 1) % 4});
    }
}

void Renderer2D::DrawImage(const Texture& texture, const Rect& rect, const Color& tint) {
    SpriteDesc sprite;
    sprite.texture = &texture;
    sprite.position = {rect.x, rect.y};
    sprite.size = {rect.w, rect.h};
    // Makes rect cover y to y + h in either space. In a y-down space a height of 20 puts the lower
    // corners at -20, which DrawSprite's mirror turns into +20.
    sprite.pivot = yUp_ ? Vec2{0.0f, 0.0f} : Vec2{0.0f, 1.0f};
    sprite.tint = tint;
    DrawSprite(sprite);
}

void Renderer2D::FillRect(const Rect& rect, const Color& color) {
    if (Invisible(color)) {
        return;
    }
    const SDL_Color sdl = ToSdlColor(color);
    // A negative width or height would give a negative area, which would pass the joining limit at
    // any size.
    const int base = Reserve(nullptr, 4, 6, std::abs(rect.w * rect.h));
    PushVertex({rect.x, rect.y}, sdl);
    PushVertex({rect.x + rect.w, rect.y}, sdl);
    PushVertex({rect.x + rect.w, rect.y + rect.h}, sdl);
    PushVertex({rect.x, rect.y + rect.h}, sdl);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Renderer2D::FillRoundedRect(const Rect& rect, float radius, const Color& color, int cornerSegments) {
    // Half the shorter side is the most that fits without corners overlapping: a 40 x 10 rectangle
    // with radius 8 gets 5, making its ends half circles. A negative radius becomes 0 and draws a
    // plain rectangle.
    const float r = std::clamp(radius, 0.0f, std::min(std::abs(rect.w), std::abs(rect.h)) * 0.5f);
    if (Invisible(color)) {
        return;
    }
    if (r <= 0.0f) {
        FillRect(rect, color);
        return;
    }
    // 1.5 per quarter circle is the same density as the 6 per full circle used by FillDisc.
    const int segments = cornerSegments > 0 ? cornerSegments : SegmentsFor(r, 2, 16, 1.5f);
    // The order must follow the angles below: corner 0 sweeps 0 to 90 degrees and so belongs at
    // the largest x and y, corner 1 sweeps 90 to 180, and so on.
    const Vec2 centres[4] = {{rect.x + rect.w - r, rect.y + rect.h - r},
                             {rect.x + r, rect.y + rect.h - r},
                             {rect.x + r, rect.y + r},
                             {rect.x + rect.w - r, rect.y + r}};
    // Each corner contributes both ends of its arc, and the straight sides are the edges between
    // one arc's end and the next one's start. With 8 segments the ring has 36 points and 36
    // triangles.
    const int ring = 4 * (segments + 1);
    const SDL_Color sdl = ToSdlColor(color);
    const int base = Reserve(nullptr, ring + 1, ring * 3, std::abs(rect.w * rect.h));
    PushVertex(rect.Centre(), sdl);
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= segments; ++i) {
            const float angle =
                (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(segments)) * kPi * 0.5f;
            PushVertex(centres[corner] + r * Vec2{std::cos(angle), std::sin(angle)}, sdl);
        }
    }
    for (int i = 0; i < ring; ++i) {
        indices_.insert(indices_.end(), {base, base + 1 + i, base + 1 + (i + 1) % ring});
    }
}

void Renderer2D::FillDisc(Vec2 centre, float radius, const Color& color, int segments) {
    if (radius <= 0.0f || Invisible(color)) {
        return;
    }
    // Fewer than 3 segments cannot enclose an area, so such values mean an automatic count.
    const int count = segments >= 3 ? segments : SegmentsFor(radius, 8, 128, 6.0f);
    const SDL_Color sdl = ToSdlColor(color);
    const int base = Reserve(nullptr, count + 1, count * 3, kPi * radius * radius);
    PushVertex(centre, sdl);
    for (int i = 0; i < count; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
        PushVertex(centre + radius * Vec2{std::cos(angle), std::sin(angle)}, sdl);
    }
    for (int i = 0; i < count; ++i) {
        // The modulo joins the last rim point to the first, so no rim point is stored twice.
        indices_.insert(indices_.end(), {base, base + 1 + i, base + 1 + (i + 1) % count});
    }
}

// Offsets each point to both sides by half the width and joins the pairs into quads, with mitred
// corners up to miterLimit and bevelled ones beyond. A single colour serves all points; if there
// are several but too few, the last one repeats.
void Renderer2D::DrawLineStrip(std::span<const Vec2> points, std::span<const Color> colors, float width, bool closed,
                               float miterLimit) {
    if (colors.empty() || width <= 0.0f) {
        return;
    }
    // Repeated points have no direction; dropping them keeps the normals defined.
    std::vector<int> kept;
    // Holds indices into points, not positions, so each surviving point can still find its own
    // colour.
    kept.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        if (kept.empty() || glm::distance(points[i], points[static_cast<size_t>(kept.back())]) > 1e-6f) {
            kept.push_back(static_cast<int>(i));
        }
    }
    // A closed strip that ends on its starting point would otherwise get a closing edge of no
    // length, and so no normal.
    if (closed && kept.size() > 2 &&
        glm::distance(points[static_cast<size_t>(kept.front())], points[static_cast<size_t>(kept.back())]) <= 1e-6f) {
        kept.pop_back();
    }
    const int n = static_cast<int>(kept.size());
    if (n < 2) {
        return;
    }
    // Closing two points would only draw the same segment back over itself.
    closed = closed && n > 2;
    const float half = width * 0.5f;
    // Adding n before the modulo makes -1 the last point, which the first point of a closed strip
    // needs as its predecessor.
    auto point = [&](int i) { return points[static_cast<size_t>(kept[static_cast<size_t>((i + n) % n)])]; };
    auto colour = [&](int i) {
        const size_t source = static_cast<size_t>(kept[static_cast<size_t>((i + n) % n)]);
        return ToSdlColor(colors.size() == 1 ? colors[0] : colors[std::min(source, colors.size() - 1)]);
    };

    // Each point gets an incoming and an outgoing edge pair (left, right); they differ only at bevelled joins.
    const int segments = closed ? n : n - 1;
    // Room for the worst case, in which every point is bevelled with 5 vertices and 6 extra
    // indices; a mitred point uses 2 and none.
    const int base = Reserve(nullptr, n * 5, segments * 6 + n * 6);
    std::vector<int> inLeft(static_cast<size_t>(n));
    std::vector<int> outLeft(static_cast<size_t>(n));
    int next = base;
    for (int i = 0; i < n; ++i) {
        const Vec2 p = point(i);
        const SDL_Color c = colour(i);
        const bool start = !closed && i == 0;
        const bool end = !closed && i == n - 1;
        const Vec2 nIn = start ? Normal(p, point(i + 1)) : Normal(point(i - 1), p);
        const Vec2 nOut = end ? nIn : Normal(p, point(i + 1));
        const Vec2 sum = nIn + nOut;
        const float sumLength = glm::length(sum);
        // Ratio of the mitre's length to half the width. A right-angle turn has a sum of length
        // 1.414 and a ratio of 1.414. When the line doubles back the sum vanishes, and a value
        // above the limit forces the bevel.
        const float miter = sumLength > 1e-4f ? 2.0f / sumLength : miterLimit + 1.0f;
        if (start || end || miter <= miterLimit) {
            // For a right-angle turn at width 2 with normals (0, 1) and (-1, 0), this gives (-1,
            // 1), where the two outer edges meet. Open ends are cut square.
            const Vec2 offset = start || end ? nIn * half : sum / sumLength * (half * miter);
            PushVertex(p + offset, c);
            PushVertex(p - offset, c);
            // Both adjoining segments share this pair; the right vertex is always the left one
            // plus 1.
            inLeft[static_cast<size_t>(i)] = outLeft[static_cast<size_t>(i)] = next;
            next += 2;
            continue;
        }
        PushVertex(p + nIn * half, c);
        PushVertex(p - nIn * half, c);
        PushVertex(p + nOut * half, c);
        PushVertex(p - nOut * half, c);
        PushVertex(p, c);
        // Filling the wedge on both sides covers the outer gap whichever way the line turns.
        indices_.insert(indices_.end(), {next + 4, next, next + 2, next + 4, next + 1, next + 3});
        // The incoming segment ends on the first pair and the outgoing one starts on the second;
        // the point itself, at next + 4, serves only the wedges.
        inLeft[static_cast<size_t>(i)] = next;
        outLeft[static_cast<size_t>(i)] = next + 2;
        next += 5;
    }
    for (int s = 0; s < segments; ++s) {
        const int a = outLeft[static_cast<size_t>(s)];
        const int b = inLeft[static_cast<size_t>((s + 1) % n)];
        indices_.insert(indices_.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
}

// Checks its input before reserving, so a rejected mesh leaves the batch untouched. With fewer
// colours than positions the first colour is used throughout, and with too few UVs the mesh is
// drawn solid.
void Renderer2D::DrawMesh(std::span<const Vec2> positions, std::span<const Color> colors, std::span<const int> indices,
                          const Texture* texture, std::span<const Vec2> uvs) {
    const int count = static_cast<int>(positions.size());
    if (count == 0 || colors.empty()) {
        return;
    }
    // Without indices, consecutive positions form triangles and leftovers are ignored: 8 positions
    // give 6 indices.
    const size_t indexCount = indices.empty() ? positions.size() / 3 * 3 : indices.size();
    if (indexCount % 3 != 0) {
        Log::Error("Mesh skipped: index count " + std::to_string(indexCount) + " is not a multiple of 3");
        return;
    }
    // An index out of range would reach another shape's vertices or run past the array.
    for (const int index : indices) {
        if (index < 0 || index >= count) {
            Log::Error("Mesh skipped: index " + std::to_string(index) + " outside " + std::to_string(count) +
                       " vertices");
            return;
        }
    }
    const bool textured = texture != nullptr && uvs.size() >= positions.size();
    // The bounding box stands in for the area of a solid mesh. A textured one passes 0, as Reserve
    // reads the area only for solid shapes.
    Vec2 low = positions[0];
    Vec2 high = positions[0];
    if (!textured) {
        for (const Vec2& p : positions) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    }
    const int base =
        Reserve(textured ? texture : nullptr, count, static_cast<int>(indexCount), (high.x - low.x) * (high.y - low.y));
    const bool oneColour = colors.size() < positions.size();
    const SDL_Color first = ToSdlColor(colors[0]);
    for (size_t i = 0; i < positions.size(); ++i) {
        PushVertex(positions[i], oneColour ? first : ToSdlColor(colors[i]), textured ? uvs[i] : Vec2{0.0f, 0.0f});
    }
    if (indices.empty()) {
        for (int i = 0; i < static_cast<int>(indexCount); ++i) {
            indices_.push_back(base + i);
        }
    } else {
        for (const int index : indices) {
            indices_.push_back(base + index);
        }
    }
}

// Needs damage_ to be set. Each triangle's digest covers its position, colour, UV, blend and
// picture serial. The first corner's serial is enough, because all vertices of a shape share one.
void Renderer2D::MarkDamage(const Run& run, int indexEnd) {
    const SDL_Vertex* runVertices = vertices_.data() + run.firstVertex;
    for (int i = run.firstIndex; i + 2 < indexEnd; i += 3) {
        const SDL_Vertex& a = runVertices[indices_[static_cast<size_t>(i)]];
        const SDL_Vertex& b = runVertices[indices_[static_cast<size_t>(i + 1)]];
        const SDL_Vertex& c = runVertices[indices_[static_cast<size_t>(i + 2)]];
        FrameSignature digest;
        // The picture's own serial: a page region that gets new pixels at the same place is a change.
        digest.Add(vertexSerials_[static_cast<size_t>(run.firstVertex + indices_[static_cast<size_t>(i)])]);
        digest.Add(static_cast<uint64_t>(run.blend));
        for (const SDL_Vertex* vertex : {&a, &b, &c}) {
            digest.AddBytes(vertex, sizeof(SDL_Vertex));
        }
        damage_->MarkTriangle({a.position.x, a.position.y}, {b.position.x, b.position.y}, {c.position.x, c.position.y},
                              digest.Value());
    }
}

void Renderer2D::Flush() {
    for (size_t r = 0; r < runs_.size(); ++r) {
        const Run& run = runs_[r];
        const bool last = r + 1 == runs_.size();
        // A run stores only where it starts; it ends where the next begins, or at the end of the
        // arrays.
        const int vertexEnd = last ? static_cast<int>(vertices_.size()) : runs_[r + 1].firstVertex;
        const int indexEnd = last ? static_cast<int>(indices_.size()) : runs_[r + 1].firstIndex;
        const int vertexCount = vertexEnd - run.firstVertex;
        const int indexCount = indexEnd - run.firstIndex;
        // A mesh of one or two positions without indices can leave a run with vertices but no
        // triangles.
        if (indexCount == 0) {
            continue;
        }
        if (damage_ != nullptr) {
            MarkDamage(run, indexEnd);
        }
        // The serials are signed beside the vertices because new pixels in the same page region
        // leave the vertices unchanged.
        if (signature_ != nullptr) {
            signature_->Add(static_cast<uint64_t>(run.blend));
            signature_->AddBytes(vertexSerials_.data() + run.firstVertex,
                                 sizeof(uint64_t) * static_cast<size_t>(vertexCount));
            signature_->AddBytes(vertices_.data() + run.firstVertex,
                                 sizeof(SDL_Vertex) * static_cast<size_t>(vertexCount));
            signature_->AddBytes(indices_.data() + run.firstIndex, sizeof(int) * static_cast<size_t>(indexCount));
        }
        // Damage and signature come before this point so that a rehearsal yields the same ones as
        // a drawn frame; coverage, SDL calls and statistics come after it.
        if (rehearsal_) {
            continue;
        }
        if (coverage_ != nullptr) {
            const SDL_Vertex* runVertices = vertices_.data() + run.firstVertex;
            auto at = [&](int i) {
                const SDL_FPoint& p = runVertices[indices_[static_cast<size_t>(i)]].position;
                return Vec2{p.x, p.y};
            };
            for (int i = run.firstIndex; i + 2 < indexEnd; i += 3) {
                coverage_->MarkTriangle(at(i), at(i + 1), at(i + 2));
            }
        }
        // Blending an opaque colour over anything gives that colour, so the blend is left out.
        const bool unblended = run.blend == BlendMode::Alpha && run.opaque;
        const SDL_BlendMode blend = ToSdlBlend(unblended ? BlendMode::None : run.blend);
        // SDL takes the blend from the texture for textured geometry and from the renderer for the
        // rest. It is set before every call because the texture may keep another run's mode.
        if (run.texture != nullptr) {
            SDL_SetTextureBlendMode(run.texture, blend);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, blend);
        }
        SDL_RenderGeometry(renderer_, run.texture, vertices_.data() + run.firstVertex, vertexCount,
                           indices_.data() + run.firstIndex, indexCount);
        ++stats_.drawCalls;
        stats_.opaqueCalls += unblended ? 1 : 0;
        stats_.triangles += indexCount / 3;
        stats_.vertices += vertexCount;
    }
    // Also done after a rehearsal, so its shapes are not drawn by the next flush. Clearing keeps
    // the vectors' memory for the next batch.
    runs_.clear();
    vertices_.clear();
    vertexSerials_.clear();
    indices_.clear();
}

} // namespace engine
