#pragma once

#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/gradient.h"
#include "engine/graphics/renderer.h"

namespace engine {

/// Draws a polyline through its positions, facing the camera, with a width and a colour gradient along its length.
class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;  ///< Points of the line, in world units (world or the object's own space).
    bool useWorldSpace = true;    ///< Positions are world points; false: points in the object's own space.
    bool loop = false;            ///< Joins the last point back to the first.
    float widthMultiplier = 1.0f; ///< Multiplies startWidth and endWidth.
    float startWidth = 0.1f;      ///< Width at the first point in world units.
    float endWidth = 0.1f;        ///< Width at the last point in world units.
    Gradient colorGradient;       ///< Colour along the line, 0 at the first point and 1 at the last.

    /// Number of points.
    int PositionCount() const { return static_cast<int>(positions.size()); }
    /// Resizes the point list (new points at the origin).
    void SetPositionCount(int count);
    /// Sets one point; throws std::out_of_range outside 0..PositionCount()-1.
    void SetPosition(int index, const Vec3& position);
    /// One point; throws std::out_of_range outside 0..PositionCount()-1.
    Vec3 GetPosition(int index) const;
    /// Replaces every point.
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    /// Sets both ends of the width.
    void SetWidth(float width);
    /// Colour at the start: the gradient's first colour and alpha.
    Color StartColor() const { return colorGradient.Evaluate(0.0f); }
    /// Colour at the end.
    Color EndColor() const { return colorGradient.Evaluate(1.0f); }
    /// Replaces the gradient by one from the start colour to the current end colour.
    void SetStartColor(const Color& start);
    /// Replaces the gradient by one from the current start colour to end.
    void SetEndColor(const Color& end);

    /// The mean of the points in the world.
    Vec3 SortingPoint() const override;
    /// Draws the strip with mitred joins in the camera's pixels.
    void Draw(RenderContext& context) override;

private:
    // The strip as last drawn, with everything it was built from: a line that did not change since (most of a
    // snake's trail, say) is drawn again from it without being rebuilt.
    struct BuiltStrip {
        bool valid = false;
        std::vector<Vec3> positions;
        glm::mat4 toWorld{1.0f};
        CameraView view;
        float startWidth = 0.0f;
        float endWidth = 0.0f;
        float widthMultiplier = 0.0f;
        Gradient gradient;
        std::vector<Vec2> vertices;
        std::vector<Color> colors;

        bool Matches(const LineRenderer& line, const glm::mat4& lineToWorld, const CameraView& lineView) const;
        void Store(const LineRenderer& line, const glm::mat4& lineToWorld, const CameraView& lineView,
                   const std::vector<Vec2>& builtVertices, const std::vector<Color>& builtColors);
    };

    void DrawInPieces(RenderContext& context, std::span<const Vec2> vertices, std::span<const Color> colors,
                      int pointCount);

    BuiltStrip built_;
};

} // namespace engine
