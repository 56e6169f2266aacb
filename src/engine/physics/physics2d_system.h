#pragma once

#include "engine/core/math.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/world_system.h"

#include <memory>
#include <vector>

class b2World;

namespace engine {

/// One hit of a 2D ray or circle cast.
struct RaycastHit2D {
    /// The collider hit; null when nothing was hit.
    Collider2D* collider = nullptr;
    /// World point of the hit (the cast's origin for a collider that contains it).
    Vec2 point{0, 0};
    /// Surface normal at the hit (opposite to the direction for a collider containing the origin).
    Vec2 normal{0, 0};
    /// Distance along the cast, units.
    float distance = 0;
    /// Distance as a fraction of the cast's length (0..1).
    float fraction = 0;
    /// Centre of the circle when it touches (circle casts; the point for rays).
    Vec2 centroid{0, 0};

    explicit operator bool() const { return collider != nullptr; }
    /// The rigid body of the collider hit, or null.
    Rigidbody2D* GetRigidbody() const { return collider != nullptr ? collider->AttachedRigidbody() : nullptr; }
};

/// The 2D physics world of a World: steps Box2D in every fixed step, keeps bodies and transforms in step, and
/// dispatches trigger and collision hooks after the step in creation order of the colliders.
class Physics2DSystem : public WorldSystem {
public:
    explicit Physics2DSystem(World& world);
    ~Physics2DSystem() override;

    /// Gravity in units/s^2; default (0, -9.81).
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    /// Layer names and the collision matrix of this world.
    PhysicsLayers& Layers() { return layers_; }
    /// Makes layers a and b pass through each other (or touch again).
    void IgnoreLayerCollision(int a, int b, bool ignore = true) { layers_.IgnoreLayerCollision(a, b, ignore); }
    /// Whether queries find trigger colliders (default true).
    bool queriesHitTriggers = true;
    /// Whether ray and circle casts report colliders that contain their origin, at distance 0 (default true).
    bool queriesStartInColliders = true;
    /// Solver iterations per step.
    int velocityIterations = 8;
    int positionIterations = 3;

    /// First collider along the ray within distance (a zero direction or distance: first collider containing
    /// origin). Nothing hit: a hit with a null collider.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e6f,
                         LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers);
    /// Every collider along the ray, nearest first (a zero direction or distance: every collider containing origin).
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = 1e6f,
                                         LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers);
    /// First collider swept by a circle of radius (world units) along direction; a zero direction or distance
    /// reports a collider overlapping the circle at origin.
    RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = 1e6f,
                            LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers);
    /// Every collider swept by the circle, nearest first.
    std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance = 1e6f,
                                            LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers);
    /// First collider (in creation order) containing the point, or null.
    Collider2D* OverlapPoint(Vec2 point, LayerMask layerMask = PhysicsLayers::kAllLayers);
    /// Every collider containing the point, in creation order.
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask layerMask = PhysicsLayers::kAllLayers);
    /// First collider (in creation order) overlapping the circle, or null.
    Collider2D* OverlapCircle(Vec2 center, float radius, LayerMask layerMask = PhysicsLayers::kAllLayers);
    /// Every collider overlapping the circle, in creation order.
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                              LayerMask layerMask = PhysicsLayers::kAllLayers);

    /// Writes moved transforms, changed settings and changed object layers into the physics world (every step
    /// does it first; queries write what moved or changed).
    void SyncTransforms();
    /// Runs one step of seconds by hand (the world calls it from its fixed steps).
    void Simulate(float seconds);
    /// The Box2D world, for tests and tools.
    b2World& NativeWorld() { return *world_; }

    void OnFixedStep(World& world, float fixedDeltaTime) override;
    void OnSceneUnload(World& world) override;
    int Order() const override { return -100; }

    /// Called by the components; not for game code.
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    /// Creation order source shared by colliders and bodies.
    uint64_t NextSequence() { return ++sequence_; }
    void RemoveFixtures(Collider2D& collider);
    void MarkAttachmentsDirty() { attachmentsDirty_ = true; }
    /// A body asked for a move in the next step.
    void MarkMovesPending() { movesPending_ = true; }
    /// A setting of the body changed or its transform moved: it is synced at the next step or query.
    void MarkChanged(Rigidbody2D& body);
    /// The same for a collider.
    void MarkChanged(Collider2D& collider);
    /// The body whose transform the step is writing back, else null.
    const Rigidbody2D* WritingBack() const { return writingBack_; }

private:
    friend class Collider2D;
    struct Listener;
    struct Event;
    struct PairKey;
    /// An object layer a collider's contacts were filtered with, polled once per step (a public field of Object).
    struct LayerWatch {
        const int* layer;
        int seen;
        Collider2D* collider;
    };

    void SyncChanged();
    void SyncBody(Rigidbody2D& body);
    void NeedsBuild(Collider2D& collider);
    void NoteLayerChanges();
    void WatchLayer(Collider2D& collider);
    void UnwatchLayer(Collider2D& collider);
    void ListTrigger(Collider2D& collider, bool trigger);
    template <typename T> static void Unlist(std::vector<T*>& list, T& item);
    void SyncCollider(Collider2D& collider);
    void DropDestroyed();
    void BuildCollider(Collider2D& collider);
    void WakeTouching(const Collider2D& collider);
    Rigidbody2D* FindBodyFor(const Collider2D& collider) const;
    void ApplyMoves(float seconds);
    void RestoreAfterMoves();
    void WriteBackTransforms();
    void FindKinematicTriggerPairs();
    void Dispatch();
    bool Usable(const Collider2D& collider) const;
    bool Queryable(const Collider2D* collider, LayerMask mask) const;
    std::vector<Collider2D*> CandidatesIn(Vec2 lower, Vec2 upper, LayerMask mask);
    void DropPairsOf(const Collider2D& collider);

    World& host_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    PhysicsLayers layers_;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<b2Body*> nativeBodies_; // bodies_[i]->body_, so that the write-back reads Box2D's bodies alone
    // What changed since the last sync: only these are synced, so that bodies nobody touched cost nothing.
    std::vector<Rigidbody2D*> changedBodies_;
    std::vector<Collider2D*> changedColliders_;
    std::vector<Rigidbody2D*> syncingBodies_;
    std::vector<Collider2D*> syncingColliders_;
    std::vector<LayerWatch> layerWatches_;
    std::vector<Event> events_;
    std::vector<std::pair<Collider2D*, Collider2D*>> ownPairs_; // trigger pairs found by our overlap pass
    // Per-step scratch lists, kept so that a step allocates nothing once they have grown.
    std::vector<Collider2D*> triggers_; // trigger colliders as of the last sync, for our overlap pass
    std::vector<std::pair<Collider2D*, Collider2D*>> currentPairs_;
    std::vector<b2Fixture*> queryFound_;
    std::vector<Event> dispatching_;
    std::vector<Component*> receivers_;
    uint64_t seenDestroyRequests_ = ~0ull; // the world's destroy count when destroyed components were last dropped
    uint64_t seenMatrixVersion_ = ~0ull;   // the collision matrix's version at the last sync
    const Rigidbody2D* writingBack_ = nullptr;
    float lastStep_ = 0.02f;
    uint64_t sequence_ = 0;
    bool attachmentsDirty_ = true;
    bool stepping_ = false;
    bool collidersDirty_ = false;
    bool inDispatch_ = false;
    bool movesPending_ = false; // some body may have a MovePosition or MoveRotation waiting
    bool anyMoving_ = false;    // some body moves by velocity this step and gets its own velocity back after it
    bool massDirty_ = false;    // some body's mass must be worked out again after its colliders were rebuilt
};

} // namespace engine
