#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider3D;
class Physics3DSystem;

/// How AddForce applies its vector: a force (N) or an acceleration over the step, an impulse (N s) or a velocity
/// change at once.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 3 };

/// A 3D rigid body on Bullet. Solid colliders on its object and on descendants without a body of their own form
/// its shape. Moving the transform teleports it; physics moves (MovePosition, MoveRotation) act in the next step.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kg (> 0; smaller values act as 0.0001).
    float mass = 1;
    /// Linear drag per second (velocity shrinks by 1 / (1 + step x drag) each step).
    float drag = 0;
    /// Angular drag per second.
    float angularDrag = 0.05f;
    /// False: the world's gravity does not pull this body.
    bool useGravity = true;
    /// True: only physics moves and the transform move it; contacts and forces do not.
    bool isKinematic = false;
    /// Locks turning about world x, y or z.
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    /// Locks motion along world x, y or z.
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Locks (or frees) turning about every axis.
    void SetFreezeRotation(bool freeze);
    /// Linear velocity, units/s.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    /// Angular velocity, radians/s about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    /// Pushes the centre of the body; Force and Acceleration act during the next step only.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Turns the body: torque (N m) or its impulse, velocity change or acceleration counterparts.
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Moves to a world position in the next step (kinematic bodies sweep there and push; dynamic ones jump).
    void MovePosition(Vec3 position);
    /// Turns to a world rotation in the next step.
    void MoveRotation(Quat rotation);
    /// World position of the body.
    Vec3 Position() const;
    /// World rotation of the body.
    Quat Rotation() const;
    /// True when the body sleeps.
    bool IsSleeping() const;
    void WakeUp();
    /// Solid colliders that form the body's shape, in creation order.
    const std::vector<Collider3D*>& AttachedColliders() const { return colliders_; }

private:
    friend class Physics3DSystem;

    Physics3DSystem* system_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider3D*> colliders_; // by compound child index
    uint64_t sequence_ = 0;
    uint64_t syncedVersion_ = ~0ull;
    Vec3 pendingVelocity_{0, 0, 0};
    Vec3 pendingAngularVelocity_{0, 0, 0};
    Vec3 moveTarget_{0, 0, 0};
    Quat moveRotation_{1, 0, 0, 0};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    bool shapeDirty_ = true;
    bool configDirty_ = true;
    float appliedMass_ = -1;
    float appliedDrag_ = -1;
    float appliedAngularDrag_ = -1;
    bool appliedUseGravity_ = true;
    bool appliedKinematic_ = false;
    uint32_t appliedFreeze_ = ~0u;
    int appliedLayer_ = -1;
    uint64_t appliedMatrixVersion_ = ~0ull;
    bool registered_ = false;
};

} // namespace engine
