/*
 * Tells the registry which physics components exist and under which text names their values,
 * enumerations and operations can be reached. Enumerations are registered first, then the 2D body
 * and colliders, then the 3D ones. The 2D components are exposed through setter and getter pairs,
 * so a write runs the component's own code, whereas the 3D ones mostly expose data members
 * directly. Two templates add the entries that the colliders of each dimension share, and each
 * collider then adds its own shape values.
 */
#include "engine/physics/register_physics.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/collider3d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/rigidbody3d.h"
#include "engine/scene/registry.h"

namespace engine {

namespace {

// Adds the entries common to the 2D colliders. The address of an inherited member has the base
// class's pointer type, so each cast turns it into a pointer to a member of T, the class the
// builder is made for. The casts also spell out the exact signature: offset is passed and returned
// by const reference, the other three by value.
template <typename T> void Collider2DFields(ComponentBuilder<T>& builder) {
    builder
        .Property("isTrigger", static_cast<void (T::*)(bool)>(&T::SetTrigger),
                  static_cast<bool (T::*)() const>(&T::IsTrigger))
        .Property("offset", static_cast<void (T::*)(const Vec2&)>(&T::SetOffset),
                  static_cast<const Vec2& (T::*)() const>(&T::Offset))
        .Property("friction", static_cast<void (T::*)(float)>(&T::SetFriction),
                  static_cast<float (T::*)() const>(&T::Friction))
        .Property("bounciness", static_cast<void (T::*)(float)>(&T::SetBounciness),
                  static_cast<float (T::*)() const>(&T::Bounciness));
}

// The 3D counterpart binds plain data members, so a write through the registry stores the value
// without calling any collider code. The casts to T's member type serve the same purpose as in
// Collider2DFields.
template <typename T> void Collider3DFields(ComponentBuilder<T>& builder) {
    builder.Field("isTrigger", static_cast<bool T::*>(&T::isTrigger))
        .Field("center", static_cast<Vec3 T::*>(&T::center))
        .Field("friction", static_cast<float T::*>(&T::friction))
        .Field("bounciness", static_cast<float T::*>(&T::bounciness));
}

} // namespace

void RegisterPhysics(Registry& registry) {
    registry.Enum<RigidbodyType2D>("RigidbodyType2D", {{"Dynamic", RigidbodyType2D::Dynamic},
                                                       {"Kinematic", RigidbodyType2D::Kinematic},
                                                       {"Static", RigidbodyType2D::Static}});
    registry.Enum<ForceMode2D>("ForceMode2D", {{"Force", ForceMode2D::Force}, {"Impulse", ForceMode2D::Impulse}});
    // The 3D enumeration has two modes more than the 2D one, VelocityChange and Acceleration.
    registry.Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                           {"Impulse", ForceMode::Impulse},
                                           {"VelocityChange", ForceMode::VelocityChange},
                                           {"Acceleration", ForceMode::Acceleration}});

    // Going through the setters matters here: those for configuration values call MarkChanged,
    // which a direct write to the field would skip, and the velocity setters pass the value on to
    // the Box2D body. The angular velocity is in degrees per second.
    registry.Component<Rigidbody2D>("Rigidbody2D")
        .Property("bodyType", &Rigidbody2D::SetBodyType, &Rigidbody2D::BodyType)
        .Property("simulated", &Rigidbody2D::SetSimulated, &Rigidbody2D::Simulated)
        .Property("mass", &Rigidbody2D::SetMass, &Rigidbody2D::Mass)
        .Property("gravityScale", &Rigidbody2D::SetGravityScale, &Rigidbody2D::GravityScale)
        .Property("drag", &Rigidbody2D::SetDrag, &Rigidbody2D::Drag)
        .Property("angularDrag", &Rigidbody2D::SetAngularDrag, &Rigidbody2D::AngularDrag)
        .Property("freezeRotation", &Rigidbody2D::SetFreezeRotation, &Rigidbody2D::FreezeRotation)
        .Property("continuous", &Rigidbody2D::SetContinuous, &Rigidbody2D::Continuous)
        .Property("velocity", &Rigidbody2D::SetVelocity, &Rigidbody2D::Velocity)
        .Property("angularVelocity", &Rigidbody2D::SetAngularVelocity, &Rigidbody2D::AngularVelocity)
        .Operation("WakeUp", &Rigidbody2D::WakeUp);

    // The builder is kept in a named variable because Collider2DFields takes a non-const
    // reference, which cannot bind to the temporary that Component returns.
    auto box2d = registry.Component<BoxCollider2D>("BoxCollider2D");
    Collider2DFields(box2d);
    box2d.Property("size", &BoxCollider2D::SetSize, &BoxCollider2D::Size)
        .Property("edgeRadius", &BoxCollider2D::SetEdgeRadius, &BoxCollider2D::EdgeRadius);
    auto circle2d = registry.Component<CircleCollider2D>("CircleCollider2D");
    Collider2DFields(circle2d);
    circle2d.Property("radius", &CircleCollider2D::SetRadius, &CircleCollider2D::Radius);
    auto polygon2d = registry.Component<PolygonCollider2D>("PolygonCollider2D");
    Collider2DFields(polygon2d);
    polygon2d.Property("points", &PolygonCollider2D::SetPoints, &PolygonCollider2D::Points);
    // Edge and box colliders also expose an edge radius; circles and polygons do not.
    auto edge2d = registry.Component<EdgeCollider2D>("EdgeCollider2D");
    Collider2DFields(edge2d);
    edge2d.Property("points", &EdgeCollider2D::SetPoints, &EdgeCollider2D::Points)
        .Property("edgeRadius", &EdgeCollider2D::SetEdgeRadius, &EdgeCollider2D::EdgeRadius);

    // Only the velocity goes through accessors; the other values are bound as data members. Unlike
    // the 2D body, this one registers no angular velocity.
    registry.Component<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ)
        .Field("freezePositionX", &Rigidbody::freezePositionX)
        .Field("freezePositionY", &Rigidbody::freezePositionY)
        .Field("freezePositionZ", &Rigidbody::freezePositionZ)
        .Property("velocity", &Rigidbody::SetVelocity, &Rigidbody::Velocity)
        .Operation("WakeUp", &Rigidbody::WakeUp);

    // Same pattern as the 2D colliders: a named builder, the shared fields, then the values that
    // describe the shape.
    auto box = registry.Component<BoxCollider>("BoxCollider");
    Collider3DFields(box);
    box.Field("size", &BoxCollider::size);
    auto sphere = registry.Component<SphereCollider>("SphereCollider");
    Collider3DFields(sphere);
    sphere.Field("radius", &SphereCollider::radius);
    auto capsule = registry.Component<CapsuleCollider>("CapsuleCollider");
    Collider3DFields(capsule);
    capsule.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

} // namespace engine
