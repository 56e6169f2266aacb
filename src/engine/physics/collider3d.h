#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Rigidbody;
class Physics3DSystem;

/// One point of a 3D contact.
struct ContactPoint3D {
    Vec3 point{0, 0, 0};
    /// Unit normal pointing from the other collider towards the receiving one.
    Vec3 normal{0, 0, 0};
    /// Penetration (negative) or gap, world units.
    float separation = 0;
};

/// What a 3D collision hook receives.
struct Collision3D {
    /// The collider of the other object.
    Collider3D* collider = nullptr;
    /// The other object's rigid body, or null.
    Rigidbody* rigidbody = nullptr;
    /// Points of the contact (empty on exit).
    std::vector<ContactPoint3D> contacts;
    /// Velocity of the receiving body relative to the other, units/s.
    Vec3 relativeVelocity{0, 0, 0};

    /// The other object.
    Object& GetObject() const;
};

/// Base of the 3D collision shapes. A solid collider joins the first enabled Rigidbody on its object or an ancestor;
/// without one it is static and follows its transform. A trigger collider is an area of its own that follows its
/// transform and reports overlaps. Fields take effect at the next physics step or query.
class Collider3D : public Component {
public:
    Collider3D();
    ~Collider3D() override;

    /// Trigger areas report overlaps through trigger hooks and never push anything.
    bool isTrigger = false;
    /// Shape centre in the object's local axes, scaled with the object.
    Vec3 center{0, 0, 0};
    /// Friction coefficient.
    float friction = 0.6f;
    /// Restitution (0..1).
    float bounciness = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The rigid body this collider moves with (for a trigger: the body of its object or an ancestor), or null.
    Rigidbody* AttachedRigidbody() const { return rigidbody_; }
    /// Creation order among colliders; hooks follow it.
    uint64_t Sequence() const { return sequence_; }

protected:
    /// A new Bullet shape for the fields at a world scale.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
    /// True when a shape field differs from what the shape was built from.
    virtual bool ShapeChanged() const = 0;
    virtual void RememberShape() = 0;

private:
    friend class Physics3DSystem;
    friend class Rigidbody;

    Physics3DSystem* system_ = nullptr;
    Rigidbody* rigidbody_ = nullptr;
    bool inCompound_ = false;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_; // static or trigger collision object
    uint64_t sequence_ = 0;
    uint64_t builtVersion_ = ~0ull;
    Vec3 builtCenter_{0, 0, 0};
    Vec3 builtScale_{1, 1, 1};
    float builtFriction_ = -1;
    float builtBounciness_ = -1;
    int builtLayer_ = -1;
    uint64_t builtMatrixVersion_ = ~0ull;
    bool builtTrigger_ = false;
    bool registered_ = false;
    bool needsBuild_ = true;
};

/// Box of a size in local units.
class BoxCollider : public Collider3D {
public:
    Vec3 size{1, 1, 1};

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    bool ShapeChanged() const override { return size != builtSize_; }
    void RememberShape() override { builtSize_ = size; }

private:
    Vec3 builtSize_{-1, -1, -1};
};

/// Sphere; the radius scales with the largest axis scale.
class SphereCollider : public Collider3D {
public:
    float radius = 0.5f;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    bool ShapeChanged() const override { return radius != builtRadius_; }
    void RememberShape() override { builtRadius_ = radius; }

private:
    float builtRadius_ = -1;
};

/// Capsule along a local axis (direction 0 = x, 1 = y, 2 = z); height is the full length including the caps.
class CapsuleCollider : public Collider3D {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    bool ShapeChanged() const override {
        return radius != builtRadius_ || height != builtHeight_ || direction != builtDirection_;
    }
    void RememberShape() override {
        builtRadius_ = radius;
        builtHeight_ = height;
        builtDirection_ = direction;
    }

private:
    float builtRadius_ = -1;
    float builtHeight_ = -1;
    int builtDirection_ = -1;
};

} // namespace engine
