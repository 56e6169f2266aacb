/*
 * Turns collider settings into Box2D fixtures and answers bounds and point queries. Setters store
 * a value and put the collider on the physics system's list of changes; only the edge collider's
 * SetPoints also syncs at once. BuildShapes maps local points through a ShapePlacement to body
 * units, and AddFixture hangs the resulting shapes on the body. ShapeChanged and RememberShape
 * compare the fields with those of the last build. Box and polygon outlines pass through a convex
 * hull first, whereas WorldPoints and GetBounds work from fields and transform without needing
 * fixtures.
 */
#include "engine/physics/collider2d.h"

#include "engine/core/log.h"
#include "engine/physics/box2d_include.h"
#include "engine/physics/physics2d_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

using physics2d::Rotate;
using physics2d::ToB2;

namespace {

// Smallest circle radius and edge length that get a fixture; its square, 1e-6, is the smallest
// hull area.
constexpr float kMinExtent = 0.001f;

// Twice the signed area of triangle o, a, b: positive for a left turn. (0,0), (1,0), (0,1) gives
// 1.
float Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// Counter-clockwise convex hull without collinear points (monotone chain).
std::vector<Vec2> ConvexHull(std::vector<Vec2> points) {
    // Sorting by x, then y, puts equal points side by side for unique and gives the order the
    // chains rely on.
    std::sort(points.begin(), points.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) {
        return {};
    }
    std::vector<Vec2> hull(points.size() * 2);
    size_t k = 0;
    for (const Vec2& p : points) {
        // Drops the last corner while it makes no strict left turn towards p; the small tolerance
        // removes collinear points as well.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 1e-9f) {
            --k;
        }
        hull[k++] = p;
    }
    // The upper chain may not pop the lower chain's points: with three of them, lower is 4, so
    // popping starts only once a fourth has been added.
    const size_t lower = k + 1;
    // Starts at the second to last point, since the last one already ends the lower chain. The
    // test runs before the decrement, so the body still sees i = 0.
    for (size_t i = points.size() - 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 1e-9f) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again, so that repeat is cut off. Points all on
    // one line leave two corners, which AddConvex rejects.
    hull.resize(k - 1);
    return hull;
}

// Shoelace sum, positive for the counter-clockwise order ConvexHull returns; a unit square gives
// 1.
float Area(const std::vector<Vec2>& hull) {
    float area = 0;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Vec2& a = hull[i];
        const Vec2& b = hull[(i + 1) % hull.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

/// Adds a convex outline as polygons of at most eight corners (a fan for longer hulls); false when degenerate.
template <typename Add> bool AddConvex(const std::vector<Vec2>& outline, float radius, Add&& add) {
    const std::vector<Vec2> hull = ConvexHull(outline);
    if (hull.size() < 3 || Area(hull) < kMinExtent * kMinExtent) {
        return false;
    }
    auto addPiece = [&](const std::vector<Vec2>& piece) {
        // The array has a fixed size, so a piece must not hold more than b2_maxPolygonVertices
        // corners.
        b2Vec2 corners[b2_maxPolygonVertices];
        for (size_t i = 0; i < piece.size(); ++i) {
            corners[i] = ToB2(piece[i]);
        }
        b2PolygonShape shape;
        shape.Set(corners, static_cast<int32>(piece.size()));
        shape.m_radius = std::max(b2_polygonRadius, radius);
        add(shape);
    };
    const size_t limit = b2_maxPolygonVertices;
    if (hull.size() <= limit) {
        addPiece(hull);
        return true;
    }
    // Each piece starts at hull[0] and repeats the previous piece's last corner, so no gap opens
    // between them. With a limit of 8, ten corners give 0 to 7, then 0, 7, 8, 9.
    for (size_t start = 1; start + 1 < hull.size(); start += limit - 2) {
        std::vector<Vec2> piece{hull[0]};
        for (size_t i = start; i < hull.size() && piece.size() < limit; ++i) {
            piece.push_back(hull[i]);
        }
        if (piece.size() >= 3) {
            addPiece(piece);
        }
    }
    return true;
}

// Gives one factor for radii under uneven scale: (2, -3) yields 3.
float MaxAbs(const Vec2& v) {
    return std::max(std::abs(v.x), std::abs(v.y));
}

Vec2 ToWorld(const Transform& transform, const Vec2& local) {
    const Vec3 p = transform.TransformPoint(Vec3(local.x, local.y, 0));
    return {p.x, p.y};
}

} // namespace

Object& Collision2D::GetObject() const {
    return collider->GetObject();
}

// Scales, then rotates, then moves. With scale (2, 1), a quarter turn and position (5, 0), the
// point (1, 0) becomes (2, 0), (0, 2) and finally (5, 2).
Vec2 ShapePlacement::Apply(const Vec2& local) const {
    return position + Rotate(local * scale, angle);
}

Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() {
    GetWorld().GetSystem<Physics2DSystem>().Register(*this);
}

void Collider2D::OnDisable() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

void Collider2D::OnDestroy() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

Bounds Collider2D::GetBounds() const {
    const std::vector<Vec2> points = WorldPoints();
    if (points.empty()) {
        return {};
    }
    Vec2 low = points.front();
    Vec2 high = points.front();
    for (const Vec2& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The radius grows by the larger axis scale, as in BuildShapes: a circle of radius 0.5 at
    // scale 2 adds 1 on each side.
    const float grow = OutlineRadius() * MaxAbs(physics2d::Scale2(GetTransform()));
    low -= Vec2(grow);
    high += Vec2(grow);
    const float z = GetTransform().Position().z;
    Bounds bounds;
    bounds.center = Vec3((low + high) * 0.5f, z);
    bounds.extents = Vec3((high - low) * 0.5f, 0);
    return bounds;
}

bool Collider2D::OverlapPoint(const Vec2& point) {
    if (system_ == nullptr) {
        return false;
    }
    // Pending changes must reach the fixtures before they are tested. Box2D edge shapes have no
    // inside, so an EdgeCollider2D gives false here.
    system_->SyncChanged();
    for (b2Fixture* fixture : fixtures_) {
        if (fixture->TestPoint(ToB2(point))) {
            return true;
        }
    }
    return false;
}

void Collider2D::AddFixture(b2Body& body, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1;
    def.friction = std::max(0.0f, friction_);
    def.restitution = std::max(0.0f, bounciness_);
    def.isSensor = isTrigger_;
    // Lets code that gets a fixture from Box2D find its collider again. The stored value is a
    // Collider2D pointer and has to be cast back to that type.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // CreateFixture clones the shape, so callers may pass one from their stack.
    fixtures_.push_back(body.CreateFixture(&def));
}

void Collider2D::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    MarkChanged();
}

void Collider2D::SetOffset(const Vec2& offset) {
    offset_ = offset;
    MarkChanged();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    MarkChanged();
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    MarkChanged();
}

// Does nothing while the collider is not registered; the new value stays in its field for a later
// build to read.
void Collider2D::MarkChanged() {
    if (system_ != nullptr && registered_) {
        system_->MarkChanged(*this);
    }
}

void Collider2D::SyncNow() {
    if (system_ != nullptr && registered_) {
        system_->SyncChanged();
    }
}

// During a body's write-back, a collider on a child object is still marked, because its pose
// relative to the body may have changed.
void Collider2D::OnTransformMoved() {
    // The write-back of the body this collider shares an object with moves the shape with its body already.
    if (system_ != nullptr &&
        (attached_ == nullptr || system_->WritingBack() != attached_ || &attached_->GetObject() != &GetObject())) {
        MarkChanged();
    }
}

void BoxCollider2D::SetSize(const Vec2& size) {
    size_ = size;
    MarkChanged();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    edgeRadius_ = radius;
    MarkChanged();
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    MarkChanged();
}

void PolygonCollider2D::SetPoints(const std::vector<Vec2>& points) {
    points_ = points;
    MarkChanged();
}

BoxCollider2D::SizeProvider& BoxCollider2D::DefaultSizeProvider() {
    static SizeProvider provider;
    return provider;
}

std::vector<Vec2> BoxCollider2D::WorldPoints() const {
    const Vec2 half = glm::abs(size_) * 0.5f;
    const Transform& t = GetTransform();
    return {ToWorld(t, offset_ + Vec2(-half.x, -half.y)), ToWorld(t, offset_ + Vec2(half.x, -half.y)),
            ToWorld(t, offset_ + Vec2(half.x, half.y)), ToWorld(t, offset_ + Vec2(-half.x, half.y))};
}

void BoxCollider2D::BuildShapes(b2Body& body, const ShapePlacement& placement) {
    // The fitted size is written back, so fitting happens once, until the size is set to zero
    // again. With no provider the box becomes 1x1 and keeps its offset.
    if (size_ == Vec2(0, 0)) {
        Vec2 fitted{1, 1};
        Vec2 fittedOffset = offset_;
        if (const SizeProvider& provider = DefaultSizeProvider();
            provider && provider(GetObject(), fitted, fittedOffset)) {
            offset_ = fittedOffset;
        }
        size_ = fitted;
    }
    const Vec2 half = glm::abs(size_) * 0.5f;
    // A negative scale can reverse the corner order; the hull in AddConvex restores it.
    const std::vector<Vec2> corners{
        placement.Apply(offset_ + Vec2(-half.x, -half.y)), placement.Apply(offset_ + Vec2(half.x, -half.y)),
        placement.Apply(offset_ + Vec2(half.x, half.y)), placement.Apply(offset_ + Vec2(-half.x, half.y))};
    const float radius = std::max(0.0f, edgeRadius_) * MaxAbs(placement.scale);
    if (!AddConvex(corners, radius, [&](const b2Shape& shape) { AddFixture(body, shape); })) {
        Log::Error("BoxCollider2D on " + GetObject().name + ": size_ is too small to collide");
    }
}

bool BoxCollider2D::ShapeChanged() const {
    return size_ != builtSize_ || edgeRadius_ != builtEdgeRadius_;
}

// Must run after BuildShapes, which may replace a zero size_. Recorded earlier, builtSize_ would
// hold (0, 0) and ShapeChanged would report a change.
void BoxCollider2D::RememberShape() {
    builtSize_ = size_;
    builtEdgeRadius_ = edgeRadius_;
}

std::vector<Vec2> CircleCollider2D::WorldPoints() const {
    return {ToWorld(GetTransform(), offset_)};
}

float CircleCollider2D::OutlineRadius() const {
    return std::abs(radius_);
}

void CircleCollider2D::BuildShapes(b2Body& body, const ShapePlacement& placement) {
    // The circle stays round under uneven scale: radius 0.5 at scale (2, 3) becomes 1.5.
    const float scaled = std::abs(radius_) * MaxAbs(placement.scale);
    if (scaled < kMinExtent) {
        Log::Error("CircleCollider2D on " + GetObject().name + ": radius_ is too small to collide");
        return;
    }
    b2CircleShape shape;
    shape.m_p = ToB2(placement.Apply(offset_));
    shape.m_radius = scaled;
    AddFixture(body, shape);
}

bool CircleCollider2D::ShapeChanged() const {
    return radius_ != builtRadius_;
}

void CircleCollider2D::RememberShape() {
    builtRadius_ = radius_;
}

std::vector<Vec2> PolygonCollider2D::WorldPoints() const {
    std::vector<Vec2> world;
    world.reserve(points_.size());
    for (const Vec2& p : points_) {
        world.push_back(ToWorld(GetTransform(), offset_ + p));
    }
    return world;
}

void PolygonCollider2D::BuildShapes(b2Body& body, const ShapePlacement& placement) {
    std::vector<Vec2> outline;
    outline.reserve(points_.size());
    for (const Vec2& p : points_) {
        outline.push_back(placement.Apply(offset_ + p));
    }
    // This hull only decides whether to log, as AddConvex computes its own. The count also differs
    // for repeated or collinear corners: a square with an extra point midway along a side has 5
    // points but 4 hull corners.
    const std::vector<Vec2> hull = ConvexHull(outline);
    if (hull.size() != points_.size() && hull.size() >= 3) {
        Log::Error("PolygonCollider2D on " + GetObject().name + ": the outline is not convex; its convex hull is used");
    }
    if (!AddConvex(outline, 0, [&](const b2Shape& shape) { AddFixture(body, shape); })) {
        Log::Error("PolygonCollider2D on " + GetObject().name + ": needs at least 3 points_ that span an area");
    }
}

bool PolygonCollider2D::ShapeChanged() const {
    // Before the first build builtPoints_ is empty and would equal an empty points_, so the flag
    // is needed to report a change.
    return !built_ || points_ != builtPoints_;
}

void PolygonCollider2D::RememberShape() {
    builtPoints_ = points_;
    built_ = true;
}

void EdgeCollider2D::SetPoints(const std::vector<Vec2>& points) {
    points_ = points;
    // Marking comes first, because the sync works through the list of changed colliders.
    MarkChanged();
    SyncNow();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    edgeRadius_ = radius;
    MarkChanged();
}

std::vector<Vec2> EdgeCollider2D::WorldPoints() const {
    std::vector<Vec2> world;
    world.reserve(points_.size());
    for (const Vec2& p : points_) {
        world.push_back(ToWorld(GetTransform(), offset_ + p));
    }
    return world;
}

void EdgeCollider2D::BuildShapes(b2Body& body, const ShapePlacement& placement) {
    const float radius = std::max(0.0f, edgeRadius_) * MaxAbs(placement.scale);
    // Starting at 1 pairs each point with the one before it, so an empty list or a single point
    // adds nothing.
    for (size_t i = 1; i < points_.size(); ++i) {
        const Vec2 a = placement.Apply(offset_ + points_[i - 1]);
        const Vec2 b = placement.Apply(offset_ + points_[i]);
        // Measured after scaling, so points apart in local units can still be too close on a
        // strongly shrunk object.
        if (glm::length(b - a) < kMinExtent) {
            continue;
        }
        b2EdgeShape shape;
        // Two-sided edges collide from both sides, so the order of the points does not matter.
        shape.SetTwoSided(ToB2(a), ToB2(b));
        shape.m_radius = std::max(b2_polygonRadius, radius);
        AddFixture(body, shape);
    }
}

bool EdgeCollider2D::ShapeChanged() const {
    return !built_ || edgeRadius_ != builtEdgeRadius_ || points_ != builtPoints_;
}

void EdgeCollider2D::RememberShape() {
    builtPoints_ = points_;
    builtEdgeRadius_ = edgeRadius_;
    built_ = true;
}

} // namespace engine
