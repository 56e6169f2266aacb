#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

#include <vector>

class b2Body;

namespace engine {

class Collider2D;
class Physics2DSystem;

/// How a 2D body moves: by forces and contacts, only by its velocity and moves, or not at all.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

/// How AddForce applies its vector: as a force over the step (N) or as an impulse at once (N s).
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// A 2D rigid body. Colliders on its object and on descendants without a body of their own move with it. Moving
/// the object's transform moves the body; the body's motion moves the transform after every physics step.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    /// Off: the body and its colliders leave the simulation (no contacts, no motion, not found by queries).
    bool simulated = true;
    /// Mass in kg (> 0; smaller values act as 0.0001); the colliders' shapes give the inertia.
    float mass = 1;
    /// Multiplier of the world's gravity for this body.
    float gravityScale = 1;
    /// Linear damping per second (0 = none).
    float drag = 0;
    /// Angular damping per second.
    float angularDrag = 0.05f;
    /// True: contacts never turn the body.
    bool freezeRotation = false;
    /// True: the body is swept against others to keep fast bodies from tunnelling.
    bool continuous = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Linear velocity in units/s.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Angular velocity in degrees/s (counter-clockwise positive).
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Pushes the centre of mass; ForceMode2D::Force acts during the next step only.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Pushes at a world point, which also turns the body.
    void AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode = ForceMode2D::Force);
    /// Turns the body: a torque (N m) or an angular impulse.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Moves the body to a world position during the next step (pushing what lies on the way for dynamic and
    /// kinematic bodies); a static body jumps there.
    void MovePosition(Vec2 position);
    /// Turns the body to an angle in degrees during the next step.
    void MoveRotation(float degrees);
    /// World position of the body (the transform's x and y until it enters the physics world).
    Vec2 Position() const;
    /// Teleports the body and its transform.
    void SetPosition(Vec2 position);
    /// Angle in degrees about the z axis.
    float Rotation() const;
    /// Teleports the body and its transform to an angle in degrees.
    void SetRotation(float degrees);
    /// Speed along the velocity, units/s.
    float Speed() const;
    /// True when the body sleeps.
    bool IsSleeping() const;
    /// Wakes a sleeping body.
    void WakeUp();
    /// Colliders attached to this body, in creation order.
    const std::vector<Collider2D*>& AttachedColliders() const { return colliders_; }

private:
    friend class Physics2DSystem;
    friend class Collider2D;

    void ApplyConfig();
    /// True when a field differs from what the Box2D body was last given (the common case, none, reads only this).
    bool ConfigChanged() const {
        return massDirty_ || appliedMass_ != mass || appliedMass_ < 0 || appliedType_ != bodyType ||
               appliedFreezeRotation_ != freezeRotation || appliedGravityScale_ != gravityScale ||
               appliedDrag_ != drag || appliedAngularDrag_ != angularDrag || appliedContinuous_ != continuous ||
               appliedSimulated_ != simulated;
    }
    void UpdateMass();

    Physics2DSystem* system_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    uint64_t sequence_ = 0;
    uint64_t syncedVersion_ = ~0ull;
    Vec2 pendingVelocity_{0, 0};
    float pendingAngularVelocity_ = 0;
    Vec2 moveTarget_{0, 0};
    float moveAngle_ = 0;
    Vec2 savedVelocity_{0, 0};
    float savedAngularVelocity_ = 0;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    bool moving_ = false;
    RigidbodyType2D appliedType_ = RigidbodyType2D::Dynamic;
    bool appliedSimulated_ = true;
    float appliedMass_ = -1;
    float appliedGravityScale_ = -1;
    float appliedDrag_ = -1;
    float appliedAngularDrag_ = -1;
    bool appliedFreezeRotation_ = false;
    bool appliedContinuous_ = false;
    bool massDirty_ = true;
    bool registered_ = false;
};

} // namespace engine
