#include "engine/path/bezier_path.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Samples per segment for the arc-length table; enough that equal distance steps stay equal to well under 1 %.
constexpr int kSamplesPerSegment = 64;
// Handle length as a fraction of the distance to the neighbouring anchor; a third keeps evenly spaced collinear
// anchors on a straight line travelled at constant parameter speed.
constexpr float kHandleFraction = 1.0f / 3.0f;
constexpr float kEpsilon = 1e-6f;

Vec3 SafeNormalize(const Vec3& v) {
    const float length = glm::length(v);
    return length > kEpsilon ? v / length : Vec3(0, 0, 0);
}

Vec3 AnyPerpendicular(const Vec3& direction) {
    Vec3 side = glm::cross(Vec3(0, 1, 0), direction);
    if (glm::length(side) < kEpsilon) {
        side = glm::cross(Vec3(1, 0, 0), direction);
    }
    return SafeNormalize(side);
}

Vec3 Bezier(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

Vec3 BezierDerivative(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float u = 1.0f - t;
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

} // namespace

BezierPath::BezierPath(std::vector<Vec3> anchors, bool closed) : anchors_(std::move(anchors)), closed_(closed) {
    const size_t count = anchors_.size();
    segmentCount_ = count < 2 ? 0 : (closed_ ? count : count - 1);
    BuildControlPoints();
    BuildArcLengthTable();
}

void BezierPath::BuildControlPoints() {
    const size_t count = anchors_.size();
    if (segmentCount_ == 0) {
        return;
    }
    // Per anchor, the handle pointing back along the path and the one pointing forward.
    std::vector<Vec3> before(count);
    std::vector<Vec3> after(count);
    for (size_t i = 0; i < count; ++i) {
        const bool hasPrevious = closed_ || i > 0;
        const bool hasNext = closed_ || i + 1 < count;
        if (!hasPrevious || !hasNext) {
            continue;
        }
        const Vec3& anchor = anchors_[i];
        const Vec3& previous = anchors_[(i + count - 1) % count];
        const Vec3& next = anchors_[(i + 1) % count];
        const Vec3 toPrevious = SafeNormalize(previous - anchor);
        const Vec3 toNext = SafeNormalize(next - anchor);
        // The bisector of the two unit directions gives a tangent that does not lean towards the farther neighbour.
        Vec3 tangent = SafeNormalize(toNext - toPrevious);
        if (glm::length(tangent) < kEpsilon) {
            // The path doubles back on itself here (two anchors in a closed loop): go round sideways.
            tangent = AnyPerpendicular(glm::length(toNext) > kEpsilon ? toNext : Vec3(0, 0, 1));
        }
        before[i] = anchor - tangent * glm::length(previous - anchor) * kHandleFraction;
        after[i] = anchor + tangent * glm::length(next - anchor) * kHandleFraction;
    }
    if (!closed_) {
        // An open end has one neighbour only: its handle aims at that neighbour's incoming handle, which makes the
        // end segment leave the anchor in a natural direction; two anchors give a straight line.
        const size_t last = count - 1;
        if (count == 2) {
            after[0] = anchors_[0] + (anchors_[1] - anchors_[0]) * kHandleFraction;
            before[1] = anchors_[1] + (anchors_[0] - anchors_[1]) * kHandleFraction;
        } else {
            after[0] = anchors_[0] + (before[1] - anchors_[0]) * 0.5f;
            before[last] = anchors_[last] + (after[last - 1] - anchors_[last]) * 0.5f;
        }
    }
    controls_.reserve(segmentCount_ * 4);
    for (size_t s = 0; s < segmentCount_; ++s) {
        const size_t next = (s + 1) % count;
        controls_.push_back(anchors_[s]);
        controls_.push_back(after[s]);
        controls_.push_back(before[next]);
        controls_.push_back(anchors_[next]);
    }
}

void BezierPath::BuildArcLengthTable() {
    length_ = 0;
    if (segmentCount_ == 0) {
        return;
    }
    table_.reserve(segmentCount_ * kSamplesPerSegment + 1);
    table_.push_back({0.0f, 0, 0.0f});
    Vec3 previous = anchors_[0];
    for (size_t s = 0; s < segmentCount_; ++s) {
        for (int i = 1; i <= kSamplesPerSegment; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(kSamplesPerSegment);
            const Vec3 point = PointOnSegment(s, t);
            length_ += glm::length(point - previous);
            previous = point;
            table_.push_back({length_, s, t});
        }
    }
}

void BezierPath::SegmentPoints(size_t segment, Vec3& p0, Vec3& p1, Vec3& p2, Vec3& p3) const {
    if (segment >= segmentCount_) {
        throw std::out_of_range("Bezier segment " + std::to_string(segment) + " of " + std::to_string(segmentCount_));
    }
    p0 = controls_[segment * 4];
    p1 = controls_[segment * 4 + 1];
    p2 = controls_[segment * 4 + 2];
    p3 = controls_[segment * 4 + 3];
}

Vec3 BezierPath::PointOnSegment(size_t segment, float t) const {
    Vec3 p0, p1, p2, p3;
    SegmentPoints(segment, p0, p1, p2, p3);
    return Bezier(p0, p1, p2, p3, std::clamp(t, 0.0f, 1.0f));
}

float BezierPath::WrapDistance(float distance, EndOfPathInstruction end) const {
    if (length_ <= kEpsilon) {
        return 0;
    }
    switch (end) {
    case EndOfPathInstruction::Loop: {
        const float wrapped = std::fmod(distance, length_);
        return wrapped < 0 ? wrapped + length_ : wrapped;
    }
    case EndOfPathInstruction::Reverse: {
        float wrapped = std::fmod(distance, 2.0f * length_);
        if (wrapped < 0) {
            wrapped += 2.0f * length_;
        }
        return wrapped <= length_ ? wrapped : 2.0f * length_ - wrapped;
    }
    case EndOfPathInstruction::Stop:
        break;
    }
    return std::clamp(distance, 0.0f, length_);
}

bool BezierPath::IsTravellingBackwards(float distance, EndOfPathInstruction end) const {
    if (end != EndOfPathInstruction::Reverse || length_ <= kEpsilon) {
        return false;
    }
    float wrapped = std::fmod(distance, 2.0f * length_);
    if (wrapped < 0) {
        wrapped += 2.0f * length_;
    }
    return wrapped > length_;
}

BezierPath::Sample BezierPath::Locate(float pathDistance) const {
    auto it = std::lower_bound(table_.begin(), table_.end(), pathDistance,
                               [](const Sample& sample, float value) { return sample.distance < value; });
    if (it == table_.begin()) {
        return table_.front();
    }
    if (it == table_.end()) {
        return table_.back();
    }
    const Sample& high = *it;
    const Sample& low = *(it - 1);
    const float span = high.distance - low.distance;
    const float fraction = span > kEpsilon ? (pathDistance - low.distance) / span : 0.0f;
    // Samples that cross into a new segment start from t = 0 of that segment.
    const float lowT = low.segment == high.segment ? low.t : 0.0f;
    return {pathDistance, high.segment, lowT + (high.t - lowT) * fraction};
}

Vec3 BezierPath::PointAtDistance(float distance, EndOfPathInstruction end) const {
    if (anchors_.empty()) {
        return Vec3(0, 0, 0);
    }
    if (segmentCount_ == 0) {
        return anchors_[0];
    }
    const Sample at = Locate(WrapDistance(distance, end));
    return PointOnSegment(at.segment, at.t);
}

Vec3 BezierPath::DirectionAtDistance(float distance, EndOfPathInstruction end) const {
    if (segmentCount_ == 0 || length_ <= kEpsilon) {
        return Vec3(0, 0, 1);
    }
    const Sample at = Locate(WrapDistance(distance, end));
    Vec3 p0, p1, p2, p3;
    SegmentPoints(at.segment, p0, p1, p2, p3);
    Vec3 direction = SafeNormalize(BezierDerivative(p0, p1, p2, p3, at.t));
    if (glm::length(direction) < kEpsilon) {
        // A handle that coincides with its anchor gives no derivative at the very end; the chord still points on.
        direction = SafeNormalize(p3 - p0);
    }
    return glm::length(direction) < kEpsilon ? Vec3(0, 0, 1) : direction;
}

} // namespace engine
