#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

#include <cstdint>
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
class Rigidbody2D : public Component, private TransformListener {
public:
    ~Rigidbody2D() override;

    // The settings below take effect at the next physics step or query; a changed setting wakes the body.

    /// Dynamic (default), kinematic or static.
    RigidbodyType2D BodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    /// Off: the body and its colliders leave the simulation (no contacts, no motion, not found by queries).
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    /// Mass in kg (> 0; smaller values act as 0.0001); the colliders' shapes give the inertia. Default 1.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    /// Multiplier of the world's gravity for this body (default 1).
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// Linear damping per second (0 = none, the default).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular damping per second (default 0.05).
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// True: contacts never turn the body.
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    /// True: the body is swept against others to keep fast bodies from tunnelling.
    bool Continuous() const { return continuous_; }
    void SetContinuous(bool continuous);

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

    void OnTransformMoved() override;
    /// Puts the body on its system's list of bodies to sync at the next step or query.
    void MarkChanged();
    void ApplyConfig();
    /// True when a setting differs from what the Box2D body was last given.
    bool ConfigChanged() const {
        return massDirty_ || appliedMass_ != mass_ || appliedMass_ < 0 || appliedType_ != bodyType_ ||
               appliedFreezeRotation_ != freezeRotation_ || appliedGravityScale_ != gravityScale_ ||
               appliedDrag_ != drag_ || appliedAngularDrag_ != angularDrag_ || appliedContinuous_ != continuous_ ||
               appliedSimulated_ != simulated_;
    }
    void UpdateMass();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool freezeRotation_ = false;
    bool continuous_ = false;
    float mass_ = 1;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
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
    uint32_t changedSlot_ = kNotListed; // index in the system's list of changed bodies
    static constexpr uint32_t kNotListed = ~0u;
};

} // namespace engine
