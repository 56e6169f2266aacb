#pragma once

#include "engine/core/math.h"

#include <cstddef>
#include <vector>

namespace engine {

/// What a follower does when its distance runs past either end of a path.
enum class EndOfPathInstruction { Loop, Reverse, Stop };

/// A smooth chain of cubic Bezier segments through ordered anchor points, open or closed, sampled by arc length.
/// Control points are placed automatically so the curve passes through every anchor with a continuous tangent.
class BezierPath {
public:
    /// An empty path: no anchors, length 0.
    BezierPath() = default;
    /// Builds the path through anchors in order; closed adds a segment from the last anchor back to the first.
    BezierPath(std::vector<Vec3> anchors, bool closed);

    const std::vector<Vec3>& Anchors() const { return anchors_; }
    bool IsClosed() const { return closed_; }
    /// Number of cubic segments: anchors - 1 when open, anchors when closed (and 0 below two anchors).
    size_t SegmentCount() const { return segmentCount_; }
    /// The four control points of a segment; throws std::out_of_range for an index at or above SegmentCount().
    void SegmentPoints(size_t segment, Vec3& p0, Vec3& p1, Vec3& p2, Vec3& p3) const;
    /// Point of a segment at parameter t in 0..1 (not arc length).
    Vec3 PointOnSegment(size_t segment, float t) const;

    /// Arc length in world units.
    float Length() const { return length_; }
    /// Distance along the path after applying the end rule to an unbounded distance travelled.
    float WrapDistance(float distance, EndOfPathInstruction end) const;
    /// True when, under the Reverse rule, the distance falls on a backwards leg.
    bool IsTravellingBackwards(float distance, EndOfPathInstruction end) const;
    /// Point at a distance travelled from the first anchor; an empty path gives the origin, one anchor that anchor.
    Vec3 PointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    /// Unit tangent in the direction of increasing distance (+z for a path without length).
    Vec3 DirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

private:
    struct Sample {
        float distance;
        size_t segment;
        float t;
    };

    void BuildControlPoints();
    void BuildArcLengthTable();
    Sample Locate(float pathDistance) const;

    std::vector<Vec3> anchors_;
    // Control points per segment, four each, in segment order.
    std::vector<Vec3> controls_;
    std::vector<Sample> table_;
    size_t segmentCount_ = 0;
    float length_ = 0;
    bool closed_ = false;
};

} // namespace engine
