#pragma once

#include "engine/core/bounds.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

#include <cstdint>
#include <functional>
#include <vector>

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Rigidbody2D;
class Physics2DSystem;
struct ShapePlacement;

/// One point of a 2D contact, in world units.
struct ContactPoint2D {
    Vec2 point{0, 0};
    /// Unit normal pointing from the other collider towards the receiving one.
    Vec2 normal{0, 0};
};

/// What a collision hook receives: the other side, where the two touch and how fast they met.
struct Collision2D {
    /// The collider of the other object.
    Collider2D* collider = nullptr;
    /// The other object's rigid body (null for a collider without one).
    Rigidbody2D* rigidbody = nullptr;
    /// The receiving object's own collider.
    Collider2D* otherCollider = nullptr;
    /// Up to two points of the contact manifold.
    std::vector<ContactPoint2D> contacts;
    /// Contact normal (from the other collider towards the receiving one).
    Vec2 normal{0, 0};
    /// Velocity of the receiving body relative to the other at the moment they met (before the solver), units/s.
    Vec2 relativeVelocity{0, 0};

    /// The other object.
    Object& GetObject() const;
};

/// Base of the 2D collision shapes. A collider attaches to the first enabled Rigidbody2D on its object or an
/// ancestor; without one it gets a static body of its own that follows the transform. Settings take effect at the
/// next physics step or query.
class Collider2D : public Component, private TransformListener {
public:
    ~Collider2D() override;

    /// Trigger areas report overlaps through trigger hooks and never push anything.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Shape centre in the object's local axes, scaled with the object.
    const Vec2& Offset() const { return offset_; }
    void SetOffset(const Vec2& offset);
    /// Friction coefficient (0 = ice; default 0.4).
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution (0 = no bounce, the default; 1 = elastic).
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// World box around the shape, from its fields and the current transform (zero box when empty).
    Bounds GetBounds() const;
    /// True when the world point lies inside this collider while it is in the physics world.
    bool OverlapPoint(const Vec2& point);
    /// The rigid body this collider moves with, or null for a collider with a static body of its own.
    Rigidbody2D* AttachedRigidbody() const { return attached_; }
    /// Creation order among colliders; contact hooks and query results follow it.
    uint64_t Sequence() const { return sequence_; }

    /// World vertices of the shape outline (polygon corners; edge points; a circle gives its centre).
    virtual std::vector<Vec2> WorldPoints() const = 0;

protected:
    /// Shape in collider-local units (offset applied, scale not), added as fixtures of body.
    virtual void BuildShapes(b2Body& body, const ShapePlacement& placement) = 0;
    /// True when a shape field differs from what the fixtures were last built from.
    virtual bool ShapeChanged() const = 0;
    /// Remembers the shape fields the fixtures are built from.
    virtual void RememberShape() = 0;
    /// Largest distance of the outline from the centre (circle radius or edge radius added to bounds).
    virtual float OutlineRadius() const { return 0; }

    void AddFixture(b2Body& body, const b2Shape& shape);
    /// Puts the collider on its system's list of colliders to sync at the next step or query.
    void MarkChanged();
    /// Brings the physics world up to date at once (while this collider is in it).
    void SyncNow();

    Vec2 offset_{0, 0};

private:
    friend class Physics2DSystem;
    friend class Rigidbody2D;

    void OnTransformMoved() override;

    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    Physics2DSystem* system_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    b2Body* ownBody_ = nullptr; // static body of a collider without rigid body
    b2Body* body_ = nullptr;    // body the fixtures hang on
    std::vector<b2Fixture*> fixtures_;
    uint64_t sequence_ = 0;
    uint64_t builtVersion_ = ~0ull;
    Vec2 builtOffset_{0, 0};
    Vec2 builtScale_{1, 1};
    Vec2 builtLocalPosition_{0, 0};
    float builtLocalAngle_ = 0;
    float builtFriction_ = -1;
    float builtBounciness_ = -1;
    int builtLayer_ = -1;
    uint64_t builtMatrixVersion_ = ~0ull;
    bool builtTrigger_ = false;
    bool registered_ = false;
    bool needsBuild_ = true;
    bool listedAsTrigger_ = false;      // in the system's list of triggers
    uint32_t changedSlot_ = kNotListed; // index in the system's list of changed colliders
    uint32_t layerSlot_ = kNotListed;   // index in the system's list of watched object layers
    static constexpr uint32_t kNotListed = ~0u;
};

/// Where a collider's shape sits on its body: body-local pose of the collider's object and its world scale.
struct ShapePlacement {
    Vec2 position{0, 0};
    float angle = 0; ///< radians
    Vec2 scale{1, 1};

    /// Maps a point in the collider object's local units to body-local units.
    Vec2 Apply(const Vec2& local) const;
};

/// Rectangle; a size of zero means "fit the picture": the size provider decides, else 1x1.
class BoxCollider2D : public Collider2D {
public:
    /// Width and height in local units; (0, 0) until the collider first enters the physics world.
    const Vec2& Size() const { return size_; }
    void SetSize(const Vec2& size);
    /// Rounds the corners by this radius (local units, >= 0).
    float EdgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

    /// Fills size and offset for an object whose size is zero (the renderer sets it to fit sprites); returns
    /// false when it has nothing to offer.
    using SizeProvider = std::function<bool(const Object& object, Vec2& size, Vec2& offset)>;
    /// The process-wide size provider (empty by default).
    static SizeProvider& DefaultSizeProvider();

    std::vector<Vec2> WorldPoints() const override;

protected:
    void BuildShapes(b2Body& body, const ShapePlacement& placement) override;
    bool ShapeChanged() const override;
    void RememberShape() override;
    float OutlineRadius() const override { return edgeRadius_; }

private:
    Vec2 size_{0, 0};
    float edgeRadius_ = 0;
    Vec2 builtSize_{-1, -1};
    float builtEdgeRadius_ = -1;
};

/// Circle of a radius in local units (scaled by the larger of the object's x and y scale).
class CircleCollider2D : public Collider2D {
public:
    /// Radius in local units (default 0.5).
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    std::vector<Vec2> WorldPoints() const override;

protected:
    void BuildShapes(b2Body& body, const ShapePlacement& placement) override;
    bool ShapeChanged() const override;
    void RememberShape() override;
    float OutlineRadius() const override;

private:
    float radius_ = 0.5f;
    float builtRadius_ = -1;
};

/// Convex polygon of 3 to 8 points in local units; more points or a concave outline use their convex hull (of at
/// most 8 points), with an error line.
class PolygonCollider2D : public Collider2D {
public:
    /// Corners in local units (default: a unit square).
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(const std::vector<Vec2>& points);

    std::vector<Vec2> WorldPoints() const override;

protected:
    void BuildShapes(b2Body& body, const ShapePlacement& placement) override;
    bool ShapeChanged() const override;
    void RememberShape() override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    std::vector<Vec2> builtPoints_;
    bool built_ = false;
};

/// Open polyline of points in local units; replace the points at any time. Fewer than two distinct points make no
/// shape.
class EdgeCollider2D : public Collider2D {
public:
    /// The points of the line (default: a unit line along x).
    const std::vector<Vec2>& Points() const { return points_; }
    /// Replaces the points and rebuilds the shape now.
    void SetPoints(const std::vector<Vec2>& points);
    /// Number of points.
    size_t PointCount() const { return points_.size(); }
    /// Thickness added around the line (local units, >= 0).
    float EdgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

    std::vector<Vec2> WorldPoints() const override;

protected:
    void BuildShapes(b2Body& body, const ShapePlacement& placement) override;
    bool ShapeChanged() const override;
    void RememberShape() override;
    float OutlineRadius() const override { return edgeRadius_; }

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    float edgeRadius_ = 0;
    std::vector<Vec2> builtPoints_;
    float builtEdgeRadius_ = -1;
    bool built_ = false;
};

} // namespace engine
