/*
 * Turns a list of points into a ribbon of triangles in pixel space, two vertices per point, and
 * hands it to the 2D renderer. Draw projects the points, pushes each one out to both sides along a
 * joined normal and colours it by its distance along the line. An open line is kept in built_ with
 * its inputs, so a later Draw with equal inputs goes straight to DrawInPieces; a looped line is
 * rebuilt on each call and sent as one mesh. Draw appends to the vectors of the RenderContext,
 * which must arrive empty because the indices count from 0.
 */
#include "engine/graphics/line_renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/graphics/camera.h"
#include "engine/render/renderer2d.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

// Turns the direction by a quarter and scales it to length 1: (3, 4) gives (-0.8, 0.6). Directions
// shorter than 1e-6 give a zero vector instead of a division by almost nothing.
Vec2 Perpendicular(Vec2 direction) {
    const float length = glm::length(direction);
    if (length < 1e-6f) {
        return {0.0f, 0.0f};
    }
    return Vec2(-direction.y, direction.x) / length;
}

} // namespace

void LineRenderer::SetPositionCount(int count) {
    // A negative count is treated as 0. Existing points keep their values when the list grows, and
    // shrinking drops points from the end.
    positions.resize(static_cast<size_t>(std::max(0, count)), Vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index < 0 || index >= PositionCount()) {
        throw std::out_of_range("LineRenderer::SetPosition index " + std::to_string(index) + " outside 0.." +
                                std::to_string(PositionCount() - 1));
    }
    positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        throw std::out_of_range("LineRenderer::GetPosition index " + std::to_string(index) + " outside 0.." +
                                std::to_string(PositionCount() - 1));
    }
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetWidth(float width) {
    startWidth = width;
    endWidth = width;
}

void LineRenderer::SetStartColor(const Color& start) {
    // EndColor() is read from the old gradient before the assignment replaces it. Keys between the
    // two ends are lost.
    colorGradient = Gradient::TwoColors(start, EndColor());
}

void LineRenderer::SetEndColor(const Color& end) {
    colorGradient = Gradient::TwoColors(StartColor(), end);
}

Vec3 LineRenderer::SortingPoint() const {
    // Without points there is no mean, and dividing by the size would divide by zero, so the
    // object's own position stands in.
    if (positions.empty()) {
        return GetTransform().Position();
    }
    Vec3 sum(0.0f);
    for (const Vec3& p : positions) {
        sum += p;
    }
    const Vec3 mean = sum / static_cast<float>(positions.size());
    return useWorldSpace ? mean : GetTransform().TransformPoint(mean);
}

void LineRenderer::Draw(RenderContext& context) {
    const size_t count = positions.size();
    if (count < 2) {
        return;
    }
    // World-space points use the identity here, so moving the object does not make the stored
    // strip stale.
    const glm::mat4 toWorld = useWorldSpace ? glm::mat4(1.0f) : GetTransform().LocalToWorld();
    // The stored strip is in pixels, so a changed view forces a rebuild just as changed points do.
    // Loops skip the check because Store is only called for open lines.
    if (!loop && built_.Matches(*this, toWorld, context.view)) {
        DrawInPieces(context, built_.vertices, built_.colors, static_cast<int>(count));
        return;
    }
    // The uvs vector only serves as scratch space for the projected points; no texture coordinates
    // are involved.
    std::vector<Vec2>& points = context.uvs;
    points.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Vec3 world = useWorldSpace ? positions[i] : Vec3(toWorld * glm::vec4(positions[i], 1.0f));
        points[i] = context.view.ToPixel(world);
    }
    // Length along the line drives the gradient, so uneven point spacing does not bunch the colours.
    std::vector<int>& indices = context.indices;
    std::vector<Vec2>& vertices = context.positions;
    std::vector<Color>& colors = context.colors;
    float total = 0.0f;
    for (size_t i = 1; i < count; ++i) {
        total += glm::length(points[i] - points[i - 1]);
    }
    const float closing = loop ? glm::length(points[0] - points[count - 1]) : 0.0f;
    const float full = total + closing;
    // A line shorter than this in pixels has no usable direction, and full is the divisor of t
    // below.
    if (full < 1e-4f) {
        return;
    }
    const float ppu = context.view.pixelsPerUnit;
    float along = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            along += glm::length(points[i] - points[i - 1]);
        }
        // For a loop, full includes the closing segment, so the last point stays below 1: a square
        // with equal sides on screen gets 0, 0.25, 0.5 and 0.75, and the closing side runs on to
        // 1.
        const float t = along / full;
        // The width is interpolated in world units and then turned into pixels: from 0.1 to 0.3 at
        // t = 0.5 with 100 pixels per unit gives 20.
        const float width = (startWidth + (endWidth - startWidth) * t) * widthMultiplier * ppu;
        const bool hasPrev = i > 0 || loop;
        const bool hasNext = i + 1 < count || loop;
        // The index wraps round for the end points, but on an open line the wrapped neighbour is
        // ignored through hasPrev and hasNext.
        const Vec2 prev = points[i > 0 ? i - 1 : count - 1];
        const Vec2 next = points[i + 1 < count ? i + 1 : 0];
        const Vec2 inNormal = hasPrev ? Perpendicular(points[i] - prev) : Vec2(0.0f);
        const Vec2 outNormal = hasNext ? Perpendicular(next - points[i]) : Vec2(0.0f);
        Vec2 normal = inNormal + outNormal;
        float scale = 1.0f;
        const float normalLength = glm::length(normal);
        if (normalLength > 1e-5f) {
            normal /= normalLength;
            const Vec2 reference = hasPrev ? inNormal : outNormal;
            // This is the cosine of half the turning angle. Dividing by it keeps the ribbon's
            // width constant through the bend: a 90 degree turn gives 0.707 and a scale of about
            // 1.41.
            const float cosine = glm::dot(normal, reference);
            // Mitre joins, limited so that sharp corners do not spike far out.
            scale = cosine > 0.25f ? 1.0f / cosine : 4.0f;
        } else {
            // The two normals cancel when the line doubles straight back, so there is no bisector
            // to normalise and the normal of one segment is used unscaled.
            normal = hasPrev ? inNormal : outNormal;
        }
        const Vec2 offset = normal * (width * 0.5f * scale);
        vertices.push_back(points[i] + offset);
        vertices.push_back(points[i] - offset);
        const Color c = colorGradient.Evaluate(t);
        colors.push_back(c);
        colors.push_back(c);
    }
    const int n = static_cast<int>(count);
    if (!loop) {
        // Store copies the buffers, and the drawing then reads the copy, the same path that a
        // cache hit takes.
        built_.Store(*this, toWorld, context.view, vertices, colors);
        DrawInPieces(context, built_.vertices, built_.colors, n);
        return;
    }
    for (int s = 0; s < n; ++s) {
        const int a = 2 * s;
        const int b = 2 * ((s + 1) % n);
        indices.insert(indices.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
    // The closing segment ends at the first point, which carries t = 0; give it its own end colour.
    const int last = static_cast<int>(vertices.size());
    vertices.push_back(vertices[0]);
    vertices.push_back(vertices[1]);
    const Color end = colorGradient.Evaluate(1.0f);
    colors.push_back(end);
    colors.push_back(end);
    // These entries are the corners of the last segment that pointed at vertices 0 and 1. With
    // three points, {4, 5, 0, 0, 5, 1} becomes {4, 5, 6, 6, 5, 7}.
    indices[indices.size() - 4] = last;
    indices[indices.size() - 3] = last;
    indices[indices.size() - 1] = last + 1;
    context.renderer.DrawMesh(vertices, colors, indices);
}

namespace {

// Exact comparison is intended to catch the smallest camera movement. A field added to CameraView
// that affects ToPixel has to be compared here too, or an outdated strip would be drawn.
bool SameView(const CameraView& a, const CameraView& b) {
    return a.position == b.position && a.right == b.right && a.up == b.up && a.forward == b.forward &&
           a.size == b.size && a.pixelsPerUnit == b.pixelsPerUnit && a.pixelRect == b.pixelRect;
}

bool SameGradient(const Gradient& a, const Gradient& b) {
    auto sameColor = [](const GradientColorKey& x, const GradientColorKey& y) {
        return x.time == y.time && x.color.r == y.color.r && x.color.g == y.color.g && x.color.b == y.color.b;
    };
    auto sameAlpha = [](const GradientAlphaKey& x, const GradientAlphaKey& y) {
        return x.time == y.time && x.alpha == y.alpha;
    };
    // The four-iterator form of std::equal also compares the lengths, so gradients with different
    // numbers of keys differ without reading past the shorter list.
    return a.mode == b.mode &&
           std::equal(a.colorKeys.begin(), a.colorKeys.end(), b.colorKeys.begin(), b.colorKeys.end(), sameColor) &&
           std::equal(a.alphaKeys.begin(), a.alphaKeys.end(), b.alphaKeys.begin(), b.alphaKeys.end(), sameAlpha);
}

} // namespace

bool LineRenderer::BuiltStrip::Matches(const LineRenderer& line, const glm::mat4& lineToWorld,
                                       const CameraView& lineView) const {
    // The valid flag keeps a strip that was never stored from matching. Whatever else Draw comes
    // to use for the vertices or colours must be added both here and in Store.
    return valid && positions == line.positions && toWorld == lineToWorld && SameView(view, lineView) &&
           startWidth == line.startWidth && endWidth == line.endWidth && widthMultiplier == line.widthMultiplier &&
           SameGradient(gradient, line.colorGradient);
}

void LineRenderer::BuiltStrip::Store(const LineRenderer& line, const glm::mat4& lineToWorld, const CameraView& lineView,
                                     const std::vector<Vec2>& builtVertices, const std::vector<Color>& builtColors) {
    valid = true;
    positions = line.positions;
    toWorld = lineToWorld;
    view = lineView;
    startWidth = line.startWidth;
    endWidth = line.endWidth;
    widthMultiplier = line.widthMultiplier;
    gradient = line.colorGradient;
    vertices = builtVertices;
    colors = builtColors;
}

// An open line goes out as short pieces with their own vertices: a line that grows at its end then changes only
// its last piece from one frame to the next, and a redraw of part of the screen touches only the pieces there.
void LineRenderer::DrawInPieces(RenderContext& context, std::span<const Vec2> vertices, std::span<const Color> colors,
                                int pointCount) {
    constexpr int kSegmentsPerPiece = 16;
    std::vector<int>& indices = context.indices;
    // Neighbouring pieces both include the point where they meet, so no gap opens. For 40 points
    // the pieces cover points 0 to 16, 16 to 32 and 32 to 39.
    for (int first = 0; first + 1 < pointCount; first += kSegmentsPerPiece) {
        const int last = std::min(first + kSegmentsPerPiece, pointCount - 1);
        indices.clear();
        for (int s = 0; s < last - first; ++s) {
            const int a = 2 * s;
            indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
        }
        // Each point owns two vertices, and the indices restart at 0 in each piece because the
        // spans do. The piece from point 32 to 39 starts at vertex 64 and holds 16.
        const size_t from = static_cast<size_t>(2 * first);
        const size_t size = static_cast<size_t>(2 * (last - first + 1));
        context.renderer.DrawMesh(vertices.subspan(from, size), colors.subspan(from, size), indices);
    }
}

} // namespace engine
