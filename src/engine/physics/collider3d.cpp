/*
 * Turns the fields of the 3D colliders into Bullet shapes and enters the colliders in the physics
 * system while they are enabled. Each CreateShape folds the world scale into absolute dimensions
 * and hands the new shape to its caller, who owns it. Half extents and radii stop at kMinSize, so
 * zero or mirrored scales still give a shape with some volume. OnDisable and OnDestroy both leave
 * the system and do nothing while system_ is null.
 */
#include "engine/physics/collider3d.h"

#include "engine/core/log.h"
#include "engine/physics/bullet_include.h"
#include "engine/physics/physics3d_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinSize = 0.001f;

float MaxAbs(const Vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

} // namespace

Object& Collision3D::GetObject() const {
    return collider->GetObject();
}

Collider3D::Collider3D() = default;
Collider3D::~Collider3D() = default;

void Collider3D::OnEnable() {
    GetWorld().GetSystem<Physics3DSystem>().Register(*this);
}

void Collider3D::OnDisable() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

void Collider3D::OnDestroy() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
    const Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(kMinSize));
    if (glm::any(glm::lessThan(glm::abs(size * scale), Vec3(kMinSize)))) {
        Log::Error("BoxCollider on " + GetObject().name + ": size is too small; using the smallest size");
    }
    auto shape = std::make_unique<btBoxShape>(physics3d::ToBt(half));
    // Bullet counts the margin inside the half extents, so a thin box needs a smaller one: a
    // smallest half extent of 0.02 gives 0.01 rather than 0.04.
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return shape;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
    const float scaled = std::max(kMinSize, std::abs(radius) * MaxAbs(scale));
    return std::make_unique<btSphereShape>(scaled);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    if (axis != direction) {
        Log::Error("CapsuleCollider on " + GetObject().name + ": direction must be 0, 1 or 2; using 1 (y)");
    }
    const Vec3 s = glm::abs(scale);
    const float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
    // For a y capsule with scale (2, 3, 1), radius 0.5 and height 2, r is 0.5 * 2 = 1 and the
    // cylinder is 2 * 3 - 2 * 1 = 4.
    const float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    const float r = std::max(kMinSize, std::abs(radius) * across);
    // The caps are part of the height; a height below the diameter leaves a sphere.
    const float cylinder = std::max(0.0f, std::abs(height) * along - 2.0f * r);
    if (axis == 0) {
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    }
    if (axis == 2) {
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    }
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

} // namespace engine
