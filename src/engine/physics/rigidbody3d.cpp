/*
 * Forwards a 3D body's calls to its Bullet rigid body when there is one, and otherwise falls back
 * to stored velocities or the transform. Enabling registers the component with the world's
 * Physics3DSystem; disabling and destroying both unregister it through system_. The velocity
 * setters write a pending copy as well as the live body, while the move calls only record a target
 * and raise a flag. Forces and torques are dropped without a live, non-kinematic body.
 */
#include "engine/physics/rigidbody3d.h"

#include "engine/physics/bullet_include.h"
#include "engine/physics/physics3d_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

using physics3d::FromBt;
using physics3d::ToBt;

Rigidbody::Rigidbody() = default;
// Defined here because the header only forward-declares the Bullet classes, and the unique_ptr
// members need complete types to delete them.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    GetWorld().GetSystem<Physics3DSystem>().Register(*this);
}

void Rigidbody::OnDisable() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

void Rigidbody::OnDestroy() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotationX = freezeRotationY = freezeRotationZ = freeze;
}

Vec3 Rigidbody::Velocity() const {
    return body_ != nullptr ? FromBt(body_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    pendingVelocity_ = velocity;
    if (body_ != nullptr) {
        body_->setLinearVelocity(ToBt(velocity));
        // Setting a velocity does not wake a Bullet body, and a sleeping one would not move.
        body_->activate();
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    return body_ != nullptr ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    pendingAngularVelocity_ = velocity;
    if (body_ != nullptr) {
        body_->setAngularVelocity(ToBt(velocity));
        body_->activate();
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (body_ == nullptr || isKinematic) {
        return;
    }
    body_->activate();
    // A factor of 0 on an axis removes that part of the push. VelocityChange depends on this, as
    // setLinearVelocity applies no factor itself.
    const btVector3 f = ToBt(force) * body_->getLinearFactor();
    switch (mode) {
    case ForceMode::Force:
        body_->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // The step divides by mass, so with mass 2 an acceleration of 3 needs a force of 6.
        body_->applyCentralForce(f * mass);
        break;
    case ForceMode::Impulse:
        body_->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        body_->setLinearVelocity(body_->getLinearVelocity() + f);
        break;
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (body_ == nullptr || isKinematic) {
        return;
    }
    body_->activate();
    const btVector3 t = ToBt(torque) * body_->getAngularFactor();
    // Bullet stores the inverse; inverting it back gives the tensor that turns angular
    // acceleration into torque.
    const btMatrix3x3 inertia = body_->getInvInertiaTensorWorld().inverse();
    switch (mode) {
    case ForceMode::Force:
        body_->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        body_->applyTorque(inertia * t);
        break;
    case ForceMode::Impulse:
        body_->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        body_->setAngularVelocity(body_->getAngularVelocity() + t);
        break;
    }
}

void Rigidbody::MovePosition(Vec3 position) {
    moveTarget_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quat rotation) {
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
}

Vec3 Rigidbody::Position() const {
    return body_ != nullptr ? FromBt(body_->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
    return body_ != nullptr ? FromBt(body_->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

bool Rigidbody::IsSleeping() const {
    return body_ != nullptr && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (body_ != nullptr) {
        // The argument forces activation, which Bullet otherwise skips for static and kinematic
        // bodies.
        body_->activate(true);
    }
}

} // namespace engine
