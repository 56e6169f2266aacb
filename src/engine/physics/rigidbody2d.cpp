/*
 * Keeps the settings of a 2D body in its own fields and carries them over to a Box2D body when
 * there is one. Configuration setters only store the value and report the change to the physics
 * system; ApplyConfig later compares each field with the copy last applied and writes the
 * differences. Velocities, forces and direct placement act on the Box2D body at once, while
 * MovePosition and MoveRotation leave a target for the system to pick up. Angles are degrees at
 * the interface and radians in Box2D, and most calls also work without a body, by falling back to
 * stored values or the transform, or by doing nothing.
 */
#include "engine/physics/rigidbody2d.h"

#include "engine/physics/box2d_include.h"
#include "engine/physics/physics2d_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace engine {

using physics2d::FromB2;
using physics2d::ToB2;

namespace {

// Lower bound for the mass given to Box2D, so a mass field of 0 or less still yields a positive
// mass.
constexpr float kMinMass = 0.0001f;

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    case RigidbodyType2D::Dynamic:
        break;
    }
    // Dynamic leaves the switch to arrive here, and so would a value outside the enumeration.
    return b2_dynamicBody;
}

} // namespace

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    MarkChanged();
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    MarkChanged();
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass;
    MarkChanged();
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    MarkChanged();
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    MarkChanged();
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    MarkChanged();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    MarkChanged();
}

void Rigidbody2D::SetContinuous(bool continuous) {
    continuous_ = continuous;
    MarkChanged();
}

// Does nothing before registration; the new value simply waits in its field until ApplyConfig
// reads it.
void Rigidbody2D::MarkChanged() {
    if (system_ != nullptr && registered_) {
        system_->MarkChanged(*this);
    }
}

void Rigidbody2D::OnTransformMoved() {
    // The system's own write-back after a step moves the transform to where the body already is.
    if (system_ != nullptr && system_->WritingBack() != this) {
        MarkChanged();
    }
}

void Rigidbody2D::OnEnable() {
    GetWorld().GetSystem<Physics2DSystem>().Register(*this);
}

void Rigidbody2D::OnDisable() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

void Rigidbody2D::OnDestroy() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

// The order counts: a new type or rotation lock sets massDirty_, so both come before UpdateMass,
// and enabling comes last so that the body joins the simulation with its settings in place.
void Rigidbody2D::ApplyConfig() {
    if (body_ == nullptr) {
        return;
    }
    // A negative appliedMass_ forces the write even if the types match. Box2D recomputes the mass
    // from the shapes when the type or the rotation lock changes, so the mass field must be
    // applied again afterwards.
    if (appliedType_ != bodyType_ || appliedMass_ < 0) {
        body_->SetType(ToB2(bodyType_));
        appliedType_ = bodyType_;
        massDirty_ = true;
    }
    if (appliedFreezeRotation_ != freezeRotation_ || appliedMass_ < 0) {
        body_->SetFixedRotation(freezeRotation_);
        appliedFreezeRotation_ = freezeRotation_;
        massDirty_ = true;
    }
    if (appliedGravityScale_ != gravityScale_) {
        body_->SetGravityScale(gravityScale_);
        appliedGravityScale_ = gravityScale_;
    }
    if (appliedDrag_ != drag_) {
        // Box2D gets the clamped value but appliedDrag_ keeps the raw one: a drag of -1 is sent as
        // 0, and the next comparison finds -1 equal to -1 and writes nothing.
        body_->SetLinearDamping(std::max(0.0f, drag_));
        appliedDrag_ = drag_;
    }
    if (appliedAngularDrag_ != angularDrag_) {
        body_->SetAngularDamping(std::max(0.0f, angularDrag_));
        appliedAngularDrag_ = angularDrag_;
    }
    if (appliedContinuous_ != continuous_) {
        body_->SetBullet(continuous_);
        appliedContinuous_ = continuous_;
    }
    if (appliedMass_ != mass_) {
        massDirty_ = true;
    }
    if (massDirty_) {
        UpdateMass();
    }
    if (appliedSimulated_ != simulated_) {
        body_->SetEnabled(simulated_);
        appliedSimulated_ = simulated_;
    }
}

void Rigidbody2D::UpdateMass() {
    // Cleared before the early return, so static and kinematic bodies are not retried each time; a
    // later change to dynamic sets the flag again in ApplyConfig.
    massDirty_ = false;
    appliedMass_ = mass_;
    if (body_ == nullptr || body_->GetType() != b2_dynamicBody) {
        return;
    }
    // Box2D derives mass_ from density; the shapes keep their inertia ratio while the total follows the field.
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    const float wanted = std::max(kMinMass, mass_);
    // Scaling the inertia by the same factor as the mass keeps the shapes' mass distribution. If
    // they give mass 2 and inertia 3 and the field says 10, the factor is 5 and the inertia
    // becomes 15. Without a positive mass there is nothing to scale, and the division is skipped.
    if (data.mass > 0) {
        const float factor = wanted / data.mass;
        data.I *= factor;
    } else {
        data.center.SetZero();
        data.I = 0;
    }
    data.mass = wanted;
    body_->SetMassData(&data);
}

Vec2 Rigidbody2D::Velocity() const {
    if (body_ == nullptr) {
        return pendingVelocity_;
    }
    // While moving_ is set, callers see the saved velocity instead of the one Box2D currently
    // holds.
    return moving_ ? savedVelocity_ : FromB2(body_->GetLinearVelocity());
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    // Stored even when a body exists; without one, this is what Velocity returns.
    pendingVelocity_ = velocity;
    if (body_ != nullptr) {
        body_->SetLinearVelocity(ToB2(velocity));
        // Setting zero does not wake a sleeping body.
        if (velocity != Vec2(0, 0)) {
            body_->SetAwake(true);
        }
    }
}

float Rigidbody2D::AngularVelocity() const {
    if (body_ == nullptr) {
        return pendingAngularVelocity_;
    }
    return glm::degrees(body_->GetAngularVelocity());
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    pendingAngularVelocity_ = degreesPerSecond;
    if (body_ != nullptr) {
        body_->SetAngularVelocity(glm::radians(degreesPerSecond));
        if (degreesPerSecond != 0) {
            body_->SetAwake(true);
        }
    }
}

// Without a body the force is dropped, not kept for later as a velocity is. A force acts over the
// next step, an impulse changes the velocity at once, and both wake the body.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (body_ == nullptr) {
        return;
    }
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        body_->ApplyForceToCenter(ToB2(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode) {
    if (body_ == nullptr) {
        return;
    }
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
    } else {
        body_->ApplyForce(ToB2(force), ToB2(position), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (body_ == nullptr) {
        return;
    }
    if (mode == ForceMode2D::Impulse) {
        body_->ApplyAngularImpulse(torque, true);
    } else {
        body_->ApplyTorque(torque, true);
    }
}

// Moves nothing yet: it records the target and tells the system that a move is waiting. A second
// call before then replaces the first target.
void Rigidbody2D::MovePosition(Vec2 position) {
    moveTarget_ = position;
    hasMovePosition_ = true;
    if (system_ != nullptr) {
        system_->MarkMovesPending();
    }
}

void Rigidbody2D::MoveRotation(float degrees) {
    moveAngle_ = glm::radians(degrees);
    hasMoveRotation_ = true;
    if (system_ != nullptr) {
        system_->MarkMovesPending();
    }
}

Vec2 Rigidbody2D::Position() const {
    if (body_ == nullptr) {
        return physics2d::Position2(GetTransform());
    }
    return FromB2(body_->GetPosition());
}

void Rigidbody2D::SetPosition(Vec2 position) {
    Transform& transform = GetTransform();
    const Vec3 current = transform.Position();
    // The body has no depth, so the transform keeps its current z.
    transform.SetPosition(Vec3(position, current.z));
    if (body_ != nullptr) {
        body_->SetTransform(ToB2(position), body_->GetAngle());
        // Read after the transform was written, so the recorded version includes this change,
        // which the body already has.
        syncedVersion_ = transform.Version();
    }
}

float Rigidbody2D::Rotation() const {
    if (body_ == nullptr) {
        return glm::degrees(physics2d::AngleOf(GetTransform().Rotation()));
    }
    return glm::degrees(body_->GetAngle());
}

void Rigidbody2D::SetRotation(float degrees) {
    Transform& transform = GetTransform();
    const Quat rotation = transform.Rotation();
    // Only the difference is turned, about the world z axis, so any tilt of the object survives.
    // From an angle of 30 to a requested 90 degrees, delta is 60 degrees in radians.
    const float delta = glm::radians(degrees) - physics2d::AngleOf(rotation);
    transform.SetRotation(glm::angleAxis(delta, Vec3(0, 0, 1)) * rotation);
    if (body_ != nullptr) {
        body_->SetTransform(body_->GetPosition(), glm::radians(degrees));
        syncedVersion_ = transform.Version();
    }
}

float Rigidbody2D::Speed() const {
    return glm::length(Velocity());
}

// A component without a body counts as not sleeping.
bool Rigidbody2D::IsSleeping() const {
    return body_ != nullptr && !body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_ != nullptr) {
        body_->SetAwake(true);
    }
}

} // namespace engine
