#pragma once

#include "engine/core/math.h"
#include "engine/physics/collider3d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody3d.h"
#include "engine/scene/world_system.h"

#include <memory>
#include <utility>
#include <vector>

class btCollisionObject;
class btConvexShape;
class btDiscreteDynamicsWorld;

namespace engine {

/// One hit of a 3D ray cast or sweep.
struct RaycastHit {
    /// The collider hit; null when nothing was hit.
    Collider3D* collider = nullptr;
    /// World point of the hit (the origin for a sweep that starts inside a collider).
    Vec3 point{0, 0, 0};
    /// Surface normal at the hit (opposite to the direction for a sweep that starts inside).
    Vec3 normal{0, 0, 0};
    /// Distance along the cast, units.
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
    /// The rigid body of the collider hit, or null.
    Rigidbody* GetRigidbody() const { return collider != nullptr ? collider->AttachedRigidbody() : nullptr; }
};

/// A collider that a query shape overlaps, and the shortest way out of it.
struct Penetration3D {
    /// The collider overlapped.
    Collider3D* collider = nullptr;
    /// Unit direction in which the query shape leaves the collider fastest.
    Vec3 normal{0, 0, 0};
    /// How far along normal it must move to stop overlapping, units (>= 0).
    float depth = 0;
};

/// The 3D physics world of a World: steps Bullet in every fixed step, keeps bodies and transforms in step and
/// dispatches trigger and collision hooks after the step, in creation order of the colliders.
class Physics3DSystem : public WorldSystem {
public:
    explicit Physics3DSystem(World& world);
    ~Physics3DSystem() override;

    /// Gravity in units/s^2; default (0, -9.81, 0).
    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity);
    /// Layer names and the collision matrix of this world.
    PhysicsLayers& Layers() { return layers_; }
    void IgnoreLayerCollision(int a, int b, bool ignore = true) { layers_.IgnoreLayerCollision(a, b, ignore); }
    /// Whether queries find trigger colliders (default true).
    bool queriesHitTriggers = true;

    /// Nearest collider along the ray within maxDistance; a null collider when nothing was hit.
    RaycastHit Raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                       LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers);
    /// Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                                       LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers);
    /// Nearest collider met by a box (half-extents, turned by orientation) swept from center along direction;
    /// colliders the box overlaps at the start are not reported.
    RaycastHit BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation = Quat(1, 0, 0, 0),
                       float maxDistance = 1e6f, LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers);
    /// Every collider met by the swept box, nearest first; those it overlaps at the start come first, at distance 0.
    std::vector<RaycastHit> BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction,
                                       Quat orientation = Quat(1, 0, 0, 0), float maxDistance = 1e6f,
                                       LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers);
    /// Nearest collider met by a swept sphere (start overlaps not reported).
    RaycastHit SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = 1e6f,
                          LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers);
    /// Every collider the box (half-extents, turned by orientation) overlaps, each with its way out, in creation
    /// order; colliders only touching within a hair are left out.
    std::vector<Penetration3D> BoxPenetrations(Vec3 center, Vec3 halfExtents, Quat orientation = Quat(1, 0, 0, 0),
                                               LayerMask layerMask = PhysicsLayers::kAllLayers);
    /// Every collider the sphere overlaps at origin, in creation order.
    std::vector<Collider3D*> OverlapSphere(Vec3 center, float radius, LayerMask layerMask = PhysicsLayers::kAllLayers);

    /// Writes moved transforms and changed fields into the physics world (every step and query does it first).
    void SyncTransforms();
    /// Runs one step of seconds by hand (the world calls it from its fixed steps).
    void Simulate(float seconds);
    /// The Bullet world, for tests and tools.
    btDiscreteDynamicsWorld& NativeWorld() { return *world_; }

    void OnFixedStep(World& world, float fixedDeltaTime) override;
    int Order() const override { return -99; }

    /// Called by the components; not for game code.
    void Register(Collider3D& collider);
    void Unregister(Collider3D& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

private:
    struct Native;
    struct Event;
    using Pair = std::pair<Collider3D*, Collider3D*>;

    Rigidbody* FindBodyFor(const Collider3D& collider) const;
    void BuildCollider(Collider3D& collider);
    void ReleaseCollider(Collider3D& collider);
    void RebuildBody(Rigidbody& body);
    void ApplyConfig(Rigidbody& body);
    void SyncObjectPose(Collider3D& collider);
    void WriteBackTransforms();
    void CollectPairs(std::vector<Pair>& collisions, std::vector<Pair>& triggers);
    void Diff(std::vector<Pair>& previous, std::vector<Pair>& current, bool trigger);
    void Dispatch();
    bool Usable(const Collider3D& collider) const;
    bool Queryable(const Collider3D* collider, LayerMask mask) const;
    Collider3D* ColliderOf(const btCollisionObject* object, int childIndex) const;
    std::vector<RaycastHit> Sweep(const btConvexShape& shape, Vec3 center, Quat orientation, Vec3 direction,
                                  float maxDistance, LayerMask layerMask, bool withStartOverlaps);
    std::vector<Collider3D*> Overlapping(btCollisionObject& probe, LayerMask layerMask);
    void DropPairsOf(const Collider3D& collider);

    World& host_;
    std::unique_ptr<Native> native_;
    btDiscreteDynamicsWorld* world_ = nullptr;
    PhysicsLayers layers_;
    Vec3 gravity_{0, -9.81f, 0};
    std::vector<Collider3D*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Pair> collisionPairs_;
    std::vector<Pair> triggerPairs_;
    std::vector<Event> events_;
    uint64_t sequence_ = 0;
    float lastStep_ = 0.02f;
    bool attachmentsDirty_ = true;
};

} // namespace engine
