/*
 * Runs 3D physics for a scene on a Bullet dynamics world and turns its results into poses, contact
 * callbacks and query answers. Colliders and bodies register themselves; SyncTransforms then
 * carries their settings and transforms into Bullet, building a collider either as a child of its
 * body's compound shape or as a static object of its own. Simulate syncs, steps Bullet, writes
 * poses back, compares the touching pairs with those of the step before and sends enter and exit
 * callbacks last. The ray, overlap and cast queries sync first too, so they see changes made since
 * the last step. User pointers on the Bullet objects lead back to the components, and creation
 * sequence numbers keep the order of lists, pairs and results independent of memory addresses.
 */
#include "engine/physics/physics3d_system.h"

#include "engine/core/log.h"
#include "engine/physics/bullet_include.h"
#include "engine/physics/contact_delivery.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {

using physics3d::FromBt;
using physics3d::Pose;
using physics3d::ToBt;

namespace {

// Tags stored as the Bullet user index. ColliderOf reads them to know which component type the
// user pointer holds, so index and pointer have to be set together.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// Bullet also keeps contact points that are slightly apart. A gap up to this size still counts as
// touching, so a gap of 0.005 makes a pair and one of 0.02 does not.
constexpr float kTouchDistance = 0.01f;
// Bullet takes a mass of zero to mean an immovable body, so dynamic bodies never get less than
// this.
constexpr float kMinMass = 0.0001f;

// Gives lists an order that does not depend on pointer values. A collider gets its sequence number
// once and keeps it, so sorted lists stay sorted.
bool BySequence(const Collider3D* x, const Collider3D* y) {
    return x->Sequence() < y->Sequence();
}

// Compares by the first sequence, then by the second, so (2, 9) comes before (3, 4). Diff relies
// on both of its lists being sorted this way.
bool PairLess(const std::pair<Collider3D*, Collider3D*>& x, const std::pair<Collider3D*, Collider3D*>& y) {
    return std::make_pair(x.first->Sequence(), x.second->Sequence()) <
           std::make_pair(y.first->Sequence(), y.second->Sequence());
}

// Puts the older collider first, so that A touching B and B touching A give the same pair and
// duplicates can be removed.
std::pair<Collider3D*, Collider3D*> Ordered(Collider3D* a, Collider3D* b) {
    return a->Sequence() < b->Sequence() ? std::make_pair(a, b) : std::make_pair(b, a);
}

/// Bullet keeps velocity times (1 - damping)^dt; this gives the damping that shrinks it by 1 / (1 + dt drag).
float DampingFor(float drag, float step) {
    // Written as negated comparisons so that NaN also ends here and gives no damping.
    if (!(drag > 0) || !(step > 0)) {
        return 0;
    }
    // Solves (1 - d)^step = 1 / (1 + step * drag) for d. With drag 1 and step 0.02, 1.02^-50 is
    // about 0.37, so d is about 0.63, and one step then keeps 0.37^0.02, about 0.98, of the
    // velocity.
    return std::clamp(1.0f - std::pow(1.0f + step * drag, -1.0f / step), 0.0f, 1.0f);
}

// Gathers what a probe object touches in a contactTest. Accepting each proxy in needsCollision
// bypasses Bullet's group and mask filter, which is needed to find triggers, since they are added
// with mask 0. Callers therefore have to apply the layer rules themselves.
struct ContactCollector : public btCollisionWorld::ContactResultCallback {
    explicit ContactCollector(const btCollisionObject* self) : probe(self) {}
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // A positive distance means the surfaces are still apart; only touching or overlapping
        // shapes are recorded.
        if (point.getDistance() > 0) {
            return 0;
        }
        // Bullet may pass the probe as either side, so the other side is picked by comparison,
        // together with its own child index.
        if (a->getCollisionObject() == probe) {
            found.emplace_back(b->getCollisionObject(), indexB);
        } else {
            found.emplace_back(a->getCollisionObject(), indexA);
        }
        return 0;
    }
    const btCollisionObject* probe;
    // Holds one entry per contact point, so the same object and child can appear several times;
    // users sort and remove duplicates.
    std::vector<std::pair<const btCollisionObject*, int>> found;
};

// Records, for every contact point of a probe, the object it touches and the push that takes the probe out of it.
struct PenetrationCollector : public btCollisionWorld::ContactResultCallback {
    struct Contact {
        const btCollisionObject* object;
        int child;
        btVector3 push; // unit direction out for the probe
        float depth;
    };
    explicit PenetrationCollector(const btCollisionObject* self) : probe(self) {}
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet's distance is negative inside, so a distance of -0.03 becomes a depth of 0.03.
        // Depths up to 0.0001 are dropped, so shapes that merely rest against each other do not
        // count as penetrating.
        const float depth = -static_cast<float>(point.getDistance());
        if (!(depth > 1e-4f)) {
            return 0;
        }
        // Bullet's normal on B points towards A.
        if (a->getCollisionObject() == probe) {
            contacts.push_back({b->getCollisionObject(), indexB, point.m_normalWorldOnB, depth});
        } else {
            // With the probe as B, the normal leads from the probe into the other object, so it is
            // reversed to point out of it.
            contacts.push_back({a->getCollisionObject(), indexA, -point.m_normalWorldOnB, depth});
        }
        return 0;
    }
    const btCollisionObject* probe;
    std::vector<Contact> contacts;
};

// Keeps each hit along a ray rather than the closest one, because layer, trigger and usability
// checks happen afterwards and may reject the closest.
struct RayCollector : public btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        int child;
        float fraction;
        btVector3 normal;
    };
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Some shapes report the normal in their own space; the object's rotation brings it to
        // world space.
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // For a compound shape Bullet puts the child index in m_triangleIndex. Without shape info
        // the index is -1, which ColliderOf answers with the first collider of a body.
        const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back({result.m_collisionObject, child, static_cast<float>(result.m_hitFraction), normal});
        // Bullet shortens the ray to the returned fraction. Returning the unchanged closest
        // fraction leaves the ray at full length, so hits farther away are still reported.
        return m_closestHitFraction;
    }
    std::vector<Hit> hits;
};

// Does for a moving convex shape what RayCollector does for a ray, with the hit point added.
// Bullet gives that point in world space despite the member's name, so only the normal may need
// rotating.
struct SweepCollector : public btCollisionWorld::ConvexResultCallback {
    struct Hit {
        const btCollisionObject* object;
        int child;
        float fraction;
        btVector3 point;
        btVector3 normal;
    };
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back({result.m_hitCollisionObject, child, static_cast<float>(result.m_hitFraction),
                        result.m_hitPointLocal, normal});
        // Leaves the sweep at full length, as in RayCollector, so that later hits are not cut off.
        return m_closestHitFraction;
    }
    std::vector<Hit> hits;
};

// Bullet's default pools reserve 4,096 contact manifolds and 4,096 collision algorithms, over 4 MB, before the
// first body exists. Our scenes hold a few dozen bodies, and both pools fall back to the heap when they run dry.
btDefaultCollisionConstructionInfo SmallCollisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace

// Owns the Bullet world and the parts it points to. Members are built in declaration order and
// destroyed in reverse, so the world has to stay last: it needs the others when it is built and
// while it is torn down.
struct Physics3DSystem::Native {
    btDefaultCollisionConfiguration configuration{SmallCollisionPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

// One enter or exit waiting for delivery. Diff fills it and Dispatch reads it, so contacts and
// velocities are copies taken before any callback of that step can change the bodies.
struct Physics3DSystem::Event {
    Collider3D* a = nullptr; // lower creation sequence
    Collider3D* b = nullptr;
    bool trigger = false;
    bool begin = false;
    std::vector<ContactPoint3D> contacts; // normals towards a
    Vec3 velocityA{0, 0, 0};
    Vec3 velocityB{0, 0, 0};
};

// world_ is a plain pointer into native_ and is valid only as long as native_ lives.
Physics3DSystem::Physics3DSystem(World& world) : host_(world), native_(std::make_unique<Native>()) {
    world_ = &native_->world;
    world_->setGravity(ToBt(gravity_));
}

// Colliders and bodies own their Bullet objects and may outlive the system. They are taken out of
// the world before it is destroyed, and each component is marked as belonging to no system.
Physics3DSystem::~Physics3DSystem() {
    for (Collider3D* collider : colliders_) {
        if (collider->object_ != nullptr) {
            world_->removeCollisionObject(collider->object_.get());
        }
        collider->system_ = nullptr;
        collider->registered_ = false;
    }
    for (Rigidbody* body : bodies_) {
        if (body->body_ != nullptr) {
            world_->removeRigidBody(body->body_.get());
        }
        body->system_ = nullptr;
        body->registered_ = false;
    }
}

// Bullet's own setGravity passes the new value on to active bodies only, so the loop sets it on
// sleeping ones as well and wakes them; otherwise a resting body would not react until something
// touched it. It tests the applied flag, not the requested one, because that is what the native
// body currently follows.
void Physics3DSystem::SetGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    for (Rigidbody* body : bodies_) {
        if (body->body_ != nullptr && body->appliedUseGravity_) {
            body->body_->setGravity(ToBt(gravity));
            body->body_->activate();
        }
    }
}

// Only lists the collider and marks it for building. The Bullet shape is made in the next
// SyncTransforms, when the surrounding bodies are known. Registering twice has no effect.
void Physics3DSystem::Register(Collider3D& collider) {
    if (collider.registered_) {
        return;
    }
    collider.system_ = this;
    collider.registered_ = true;
    collider.needsBuild_ = true;
    // Zero means never numbered. A collider that registers again keeps its number and so returns
    // to its old place in the order.
    if (collider.sequence_ == 0) {
        collider.sequence_ = ++sequence_;
    }
    // Inserting at the sorted position keeps colliders_ ordered by sequence without sorting it
    // again.
    colliders_.insert(std::upper_bound(colliders_.begin(), colliders_.end(), &collider, BySequence), &collider);
}

// Takes the collider out of Bullet and out of the remembered pairs. Diff then no longer finds
// those pairs in its previous list, so no exit event follows for them, and no pointer to the
// collider stays behind there.
void Physics3DSystem::Unregister(Collider3D& collider) {
    if (!collider.registered_) {
        return;
    }
    ReleaseCollider(collider);
    DropPairsOf(collider);
    collider.registered_ = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
}

// Unlike a collider, a body gets its native object at once, with an empty compound shape that
// attached colliders join in the next sync.
void Physics3DSystem::Register(Rigidbody& body) {
    if (body.registered_) {
        return;
    }
    body.system_ = this;
    body.registered_ = true;
    if (body.sequence_ == 0) {
        body.sequence_ = ++sequence_;
    }
    body.compound_ = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(std::max(kMinMass, body.mass), nullptr, body.compound_.get());
    body.body_ = std::make_unique<btRigidBody>(info);
    body.body_->setUserIndex(kBodyObject);
    body.body_->setUserPointer(&body);
    const Transform& transform = body.GetTransform();
    body.body_->setWorldTransform(Pose(transform.Position(), transform.Rotation()));
    // Bullet derives a kinematic body's velocity from the difference between this pose and the
    // world pose. Setting both alike prevents a false burst of speed from the origin in the first
    // step.
    body.body_->setInterpolationWorldTransform(body.body_->getWorldTransform());
    body.syncedVersion_ = transform.Version();
    body.appliedMass_ = -1;
    body.shapeDirty_ = true;
    RebuildBody(body);
    // Restores the velocities kept on the component. Unregister saves them there, so a body that
    // leaves and comes back continues at the speed it had.
    body.body_->setLinearVelocity(ToBt(body.pendingVelocity_));
    body.body_->setAngularVelocity(ToBt(body.pendingAngularVelocity_));
    bodies_.push_back(&body);
    // Colliders on this object or below it may now belong to this body, so the next sync looks up
    // their owners again.
    attachmentsDirty_ = true;
}

// Undoes Register: frees the attached colliders, saves the velocities and destroys the native
// body. The body leaves the world before it is deleted, and the compound goes after the body that
// refers to it.
void Physics3DSystem::Unregister(Rigidbody& body) {
    if (!body.registered_) {
        return;
    }
    // ReleaseCollider erases from body.colliders_, so the loop needs a copy to walk over.
    const std::vector<Collider3D*> attached = body.colliders_;
    for (Collider3D* collider : attached) {
        ReleaseCollider(*collider);
    }
    // Triggers refer to their body without being in its compound or its list, so they are found by
    // searching the registered colliders.
    for (Collider3D* collider : colliders_) {
        if (collider->rigidbody_ == &body) {
            ReleaseCollider(*collider);
        }
    }
    if (body.body_ != nullptr) {
        body.pendingVelocity_ = FromBt(body.body_->getLinearVelocity());
        body.pendingAngularVelocity_ = FromBt(body.body_->getAngularVelocity());
        world_->removeRigidBody(body.body_.get());
        body.body_.reset();
    }
    body.compound_.reset();
    body.colliders_.clear();
    body.registered_ = false;
    // A move that was requested but not yet stepped is dropped rather than applied after a later
    // registration.
    body.hasMovePosition_ = body.hasMoveRotation_ = false;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
    attachmentsDirty_ = true;
}

// Walks from the collider's own object up through its parents, so the nearest registered, living
// body wins. A null result means the collider belongs to no body and stands as static geometry.
Rigidbody* Physics3DSystem::FindBodyFor(const Collider3D& collider) const {
    for (const Transform* at = &collider.GetTransform(); at != nullptr; at = at->Parent()) {
        for (const auto& component : at->GetObject().Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body != nullptr && body->registered_ && !body->IsDestroyed()) {
                return body;
            }
        }
    }
    return nullptr;
}

// Undoes BuildCollider for either form and leaves the collider registered and waiting for a new
// build. It also works on a collider that was never built. The shape is freed only after the
// object or compound that points to it has let go.
void Physics3DSystem::ReleaseCollider(Collider3D& collider) {
    if (collider.object_ != nullptr) {
        world_->removeCollisionObject(collider.object_.get());
        collider.object_.reset();
    }
    if (collider.inCompound_ && collider.rigidbody_ != nullptr) {
        Rigidbody& body = *collider.rigidbody_;
        if (body.compound_ != nullptr && collider.shape_ != nullptr) {
            body.compound_->removeChildShape(collider.shape_.get());
        }
        body.colliders_.erase(std::remove(body.colliders_.begin(), body.colliders_.end(), &collider),
                              body.colliders_.end());
        // Bullet fills the gap of a removed child with its last one, so child indexes may stop
        // matching body.colliders_. The rebuild requested here restores the match and the inertia.
        body.shapeDirty_ = true;
    }
    collider.inCompound_ = false;
    collider.shape_.reset();
    collider.rigidbody_ = nullptr;
    collider.needsBuild_ = true;
}

void Physics3DSystem::DropPairsOf(const Collider3D& collider) {
    auto involves = [&](const Pair& pair) { return pair.first == &collider || pair.second == &collider; };
    collisionPairs_.erase(std::remove_if(collisionPairs_.begin(), collisionPairs_.end(), involves),
                          collisionPairs_.end());
    triggerPairs_.erase(std::remove_if(triggerPairs_.begin(), triggerPairs_.end(), involves), triggerPairs_.end());
}

// Moves a collider that has its own Bullet object, so object_ must exist. Scale is not part of the
// pose, because the shape was created at that scale; it affects only where the centre lands.
void Physics3DSystem::SyncObjectPose(Collider3D& collider) {
    const Transform& transform = collider.GetTransform();
    const Quat rotation = transform.Rotation();
    const Vec3 position = transform.TransformPoint(collider.center);
    collider.object_->setWorldTransform(Pose(position, rotation));
    // While BuildCollider runs, the object is not in the world yet and has no broadphase entry to
    // update; adding it computes the bounds.
    if (collider.object_->getBroadphaseHandle() != nullptr) {
        world_->updateSingleAabb(collider.object_.get());
    }
}

// Creates the shape and decides where it lives. A solid collider with a body becomes part of that
// body's compound; a trigger, or a collider without a body, gets its own static object. The built
// values are a snapshot that SyncTransforms compares with the live fields to notice changes.
void Physics3DSystem::BuildCollider(Collider3D& collider) {
    ReleaseCollider(collider);
    const Transform& transform = collider.GetTransform();
    collider.builtScale_ = transform.LossyScale();
    collider.shape_ = collider.CreateShape(collider.builtScale_);
    collider.rigidbody_ = FindBodyFor(collider);
    collider.RememberShape();
    collider.builtCenter_ = collider.center;
    collider.builtTrigger_ = collider.isTrigger;
    collider.builtFriction_ = collider.friction;
    collider.builtBounciness_ = collider.bounciness;
    collider.builtVersion_ = transform.Version();
    collider.builtMatrixVersion_ = layers_.Version();
    collider.needsBuild_ = false;
    if (!collider.isTrigger && collider.rigidbody_ != nullptr) {
        Rigidbody& body = *collider.rigidbody_;
        collider.inCompound_ = true;
        // Bullet filters whole bodies, not single children, so an attached collider takes the
        // layer of the body's object instead of its own.
        collider.builtLayer_ = ClampLayer(body.GetObject().layer);
        // The position in this sorted list becomes the child index in the compound once
        // RebuildBody has run.
        body.colliders_.insert(std::upper_bound(body.colliders_.begin(), body.colliders_.end(), &collider, BySequence),
                               &collider);
        body.shapeDirty_ = true;
        // The shape is not added to the compound here; the dirty flag makes RebuildBody do it at
        // the end of the sync, once for all changed colliders of the body.
        return;
    }
    collider.builtLayer_ = ClampLayer(collider.GetObject().layer);
    collider.object_ = std::make_unique<btCollisionObject>();
    collider.object_->setCollisionShape(collider.shape_.get());
    collider.object_->setUserIndex(kColliderObject);
    collider.object_->setUserPointer(&collider);
    collider.object_->setFriction(collider.friction);
    collider.object_->setRestitution(collider.bounciness);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger) {
        // The flag makes the solver ignore contacts with the trigger, so nothing is pushed by it.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    collider.object_->setCollisionFlags(flags);
    SyncObjectPose(collider);
    // Trigger areas make no pairs of their own in the solver; their overlaps are tested after every step.
    const int group = static_cast<int>(LayerBit(collider.builtLayer_));
    // Bullet's default filter needs both sides to accept a pair, so a zero mask on one side is
    // enough to prevent it.
    const int mask = collider.isTrigger ? 0 : static_cast<int>(layers_.CollisionMask(collider.builtLayer_));
    world_->addCollisionObject(collider.object_.get(), group, mask);
}

// Rebuilds the compound and applies the body's settings to the native object. The body has to
// leave the world and be added again, because Bullet takes the collision group and mask when a
// body is added. Every attached collider must already have its shape.
void Physics3DSystem::RebuildBody(Rigidbody& body) {
    btRigidBody& native = *body.body_;
    if (native.isInWorld()) {
        world_->removeRigidBody(&native);
    }
    // Removing a child does not free its shape, which the collider owns.
    while (body.compound_->getNumChildShapes() > 0) {
        body.compound_->removeChildShapeByIndex(body.compound_->getNumChildShapes() - 1);
    }
    const Transform& bodyTransform = body.GetTransform();
    const btTransform bodyPose = Pose(bodyTransform.Position(), bodyTransform.Rotation());
    for (Collider3D* collider : body.colliders_) {
        const Transform& transform = collider->GetTransform();
        btTransform local;
        // On the body's own object the offset needs no world pose: a centre of (0, 1, 0) at scale
        // 2 gives (0, 2, 0) in the body's space, free of rounding from a trip through world space.
        if (&collider->GetObject() == &body.GetObject()) {
            local.setIdentity();
            local.setOrigin(ToBt(collider->center * transform.LossyScale()));
        } else {
            // Expresses the collider's world pose in the body's frame. For an unrotated body at x
            // = 5 and a collider centre at x = 7, the child sits at x = 2.
            local = bodyPose.inverse() * Pose(transform.TransformPoint(collider->center), transform.Rotation());
        }
        // Children are added in the order of body.colliders_, so child n is the collider at index
        // n. ColliderOf depends on this.
        body.compound_->addChildShape(local, collider->shape_.get());
    }
    native.setCollisionShape(body.compound_.get());
    // Flags are read before setMassProps and written back after it. Mass zero makes Bullet mark
    // the body as static, and the later write removes that mark, so a kinematic body stays
    // kinematic and can still gain velocity from its moves.
    int flags =
        native.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        native.setMassProps(0, btVector3(0, 0, 0));
        // Keeps kinematic bodies from falling asleep, as Bullet skips sleeping ones when it works
        // out their velocity.
        native.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const float m = std::max(kMinMass, body.mass);
        // Without shapes the inertia stays zero, which Bullet treats as infinite resistance to
        // turning: such a body falls but torque does not rotate it.
        btVector3 inertia(0, 0, 0);
        if (body.compound_->getNumChildShapes() > 0) {
            body.compound_->calculateLocalInertia(m, inertia);
        }
        native.setMassProps(m, inertia);
        // A forced change is needed here, since the plain setter does not replace the
        // DISABLE_DEACTIVATION state left from a kinematic phase.
        native.forceActivationState(ACTIVE_TAG);
        native.setDeactivationTime(0);
    }
    native.setCollisionFlags(flags);
    // A Bullet body has a single friction and restitution, so the attached collider with the
    // lowest sequence decides for all of them.
    if (!body.colliders_.empty()) {
        native.setFriction(body.colliders_.front()->friction);
        native.setRestitution(body.colliders_.front()->bounciness);
    }
    // Damping is worked out for the world's fixed step, so its match with the drag formula holds
    // for steps of that length.
    const float step = host_.GetTime().fixedDeltaTime;
    native.setDamping(DampingFor(body.drag, step), DampingFor(body.angularDrag, step));
    // A factor of 0 removes changes of velocity on that axis, and 1 leaves them as they are.
    native.setAngularFactor(
        btVector3(body.freezeRotationX ? 0 : 1, body.freezeRotationY ? 0 : 1, body.freezeRotationZ ? 0 : 1));
    native.setLinearFactor(
        btVector3(body.freezePositionX ? 0 : 1, body.freezePositionY ? 0 : 1, body.freezePositionZ ? 0 : 1));
    // With the flag set, neither adding the body nor changing the world's gravity gives it
    // gravity.
    native.setFlags(body.useGravity ? native.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                    : native.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // setMassProps changes the local inertia only; this recomputes the world-space tensor from it.
    native.updateInertiaTensor();
    const int layer = ClampLayer(body.GetObject().layer);
    world_->addRigidBody(&native, static_cast<int>(LayerBit(layer)), static_cast<int>(layers_.CollisionMask(layer)));
    if (!body.useGravity) {
        // The flag only stops new gravity from being assigned, so a value from an earlier setting
        // has to be cleared by hand.
        native.setGravity(btVector3(0, 0, 0));
    }
    native.activate(true);
    body.appliedMass_ = body.mass;
    body.appliedDrag_ = body.drag;
    body.appliedAngularDrag_ = body.angularDrag;
    body.appliedUseGravity_ = body.useGravity;
    body.appliedKinematic_ = body.isKinematic;
    // One bit per frozen axis, so a frozen rotation Y and position X give 2 | 8 = 10. ApplyConfig
    // has to build the same bits, or each sync would see a change and rebuild the body.
    body.appliedFreeze_ = (body.freezeRotationX ? 1u : 0u) | (body.freezeRotationY ? 2u : 0u) |
                          (body.freezeRotationZ ? 4u : 0u) | (body.freezePositionX ? 8u : 0u) |
                          (body.freezePositionY ? 16u : 0u) | (body.freezePositionZ ? 32u : 0u);
    body.appliedLayer_ = layer;
    body.appliedMatrixVersion_ = layers_.Version();
    body.shapeDirty_ = false;
    // Queries and trigger tests read the layer from the collider, so it has to follow the body's
    // layer.
    for (Collider3D* collider : body.colliders_) {
        collider->builtLayer_ = layer;
    }
}

// Applies nothing itself: it compares the public settings with those last given to Bullet and
// marks the body. SyncTransforms rebuilds it later, so several changes cost one rebuild.
void Physics3DSystem::ApplyConfig(Rigidbody& body) {
    const uint32_t freeze = (body.freezeRotationX ? 1u : 0u) | (body.freezeRotationY ? 2u : 0u) |
                            (body.freezeRotationZ ? 4u : 0u) | (body.freezePositionX ? 8u : 0u) |
                            (body.freezePositionY ? 16u : 0u) | (body.freezePositionZ ? 32u : 0u);
    if (body.mass != body.appliedMass_ || body.drag != body.appliedDrag_ ||
        body.angularDrag != body.appliedAngularDrag_ || body.useGravity != body.appliedUseGravity_ ||
        body.isKinematic != body.appliedKinematic_ || freeze != body.appliedFreeze_ ||
        ClampLayer(body.GetObject().layer) != body.appliedLayer_ || body.appliedMatrixVersion_ != layers_.Version()) {
        body.shapeDirty_ = true;
    }
}

// Brings Bullet up to date with the scene. The order matters: destroyed components go first, then
// owners are checked, bodies moved, colliders rebuilt, and dirty bodies rebuilt last, because
// building or releasing a collider is what marks many of them dirty.
void Physics3DSystem::SyncTransforms() {
    // Unregister erases from the list being walked, so destroyed components are collected first
    // and removed in a second loop.
    std::vector<Collider3D*> goneColliders;
    for (Collider3D* collider : colliders_) {
        if (collider->IsDestroyed()) {
            goneColliders.push_back(collider);
        }
    }
    for (Collider3D* collider : goneColliders) {
        Unregister(*collider);
    }
    std::vector<Rigidbody*> goneBodies;
    for (Rigidbody* body : bodies_) {
        if (body->IsDestroyed()) {
            goneBodies.push_back(body);
        }
    }
    for (Rigidbody* body : goneBodies) {
        Unregister(*body);
    }
    // A body came or went since the last sync. Only colliders whose nearest body is now a
    // different one are built again.
    if (attachmentsDirty_) {
        attachmentsDirty_ = false;
        for (Collider3D* collider : colliders_) {
            if (FindBodyFor(*collider) != collider->rigidbody_) {
                collider->needsBuild_ = true;
            }
        }
    }
    for (Rigidbody* body : bodies_) {
        ApplyConfig(*body);
        const Transform& transform = body->GetTransform();
        // A version other than the synced one means the transform was changed outside the physics
        // write-back. The body jumps there; setting the interpolation pose too keeps a kinematic
        // body from turning the jump into velocity.
        if (transform.Version() != body->syncedVersion_) {
            const btTransform pose = Pose(transform.Position(), transform.Rotation());
            body->body_->setWorldTransform(pose);
            body->body_->setInterpolationWorldTransform(pose);
            body->body_->activate();
            if (body->body_->getBroadphaseHandle() != nullptr) {
                world_->updateSingleAabb(body->body_.get());
            }
            body->syncedVersion_ = transform.Version();
        }
    }
    for (Collider3D* collider : colliders_) {
        const Transform& transform = collider->GetTransform();
        bool rebuild = collider->needsBuild_ || collider->ShapeChanged() ||
                       collider->center != collider->builtCenter_ || collider->isTrigger != collider->builtTrigger_ ||
                       collider->friction != collider->builtFriction_ ||
                       collider->bounciness != collider->builtBounciness_;
        // Concerns only colliders with their own object. For attached ones the layer and the layer
        // matrix are watched on the body by ApplyConfig.
        if (!rebuild && collider->object_ != nullptr &&
            (ClampLayer(collider->GetObject().layer) != collider->builtLayer_ ||
             collider->builtMatrixVersion_ != layers_.Version())) {
            rebuild = true;
        }
        if (!rebuild && transform.Version() != collider->builtVersion_) {
            const Vec3 scale = transform.LossyScale();
            // Shapes are created at a fixed scale, so a scale change above 0.00001 on any axis
            // needs a new shape, while a mere move only needs a new pose.
            rebuild = glm::any(glm::greaterThan(glm::abs(scale - collider->builtScale_), Vec3(1e-5f)));
            if (!rebuild && collider->object_ != nullptr) {
                SyncObjectPose(*collider);
            } else if (!rebuild && collider->inCompound_ &&
                       &collider->GetObject() != &collider->rigidbody_->GetObject()) {
                collider->rigidbody_->shapeDirty_ = true;
            }
            collider->builtVersion_ = transform.Version();
        }
        if (rebuild) {
            BuildCollider(*collider);
        }
    }
    for (Rigidbody* body : bodies_) {
        if (body->shapeDirty_) {
            RebuildBody(*body);
        }
    }
}

// Copies the stepped poses of dynamic bodies to their transforms. Sleeping bodies have not moved
// and are skipped, and kinematic ones are handled in Simulate.
void Physics3DSystem::WriteBackTransforms() {
    for (Rigidbody* body : bodies_) {
        btRigidBody& native = *body->body_;
        if (body->isKinematic || native.getActivationState() == ISLAND_SLEEPING) {
            continue;
        }
        Transform& transform = body->GetTransform();
        const Vec3 position = FromBt(native.getWorldTransform().getOrigin());
        const Quat rotation = FromBt(native.getWorldTransform().getRotation());
        // Equal values are not written, so a body that stayed in place leaves its transform alone.
        if (transform.Position() != position) {
            transform.SetPosition(position);
        }
        if (transform.Rotation() != rotation) {
            transform.SetRotation(rotation);
        }
        // Takes over the version after writing, so that the next sync does not mistake this write
        // for a move from outside and wake the body.
        body->syncedVersion_ = transform.Version();
        // Attached shapes move with the body; their place on it did not change.
        for (Collider3D* collider : body->colliders_) {
            collider->builtVersion_ = collider->GetTransform().Version();
        }
    }
}

// Tested when pairs are collected and again on delivery, because a callback may destroy, disable
// or unregister a collider in between.
bool Physics3DSystem::Usable(const Collider3D& collider) const {
    return collider.registered_ && !collider.IsDestroyed() && collider.IsActiveAndEnabled();
}

// Translates a Bullet object and child index back to a collider. A body with three colliders
// answers child 2 with its third; a negative or too large index falls back to the first, and a
// body without colliders gives null. Objects carrying neither tag, such as query probes, also give
// null.
Collider3D* Physics3DSystem::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (object == nullptr) {
        return nullptr;
    }
    if (object->getUserIndex() == kColliderObject) {
        return static_cast<Collider3D*>(object->getUserPointer());
    }
    if (object->getUserIndex() == kBodyObject) {
        const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
        if (body->colliders_.empty()) {
            return nullptr;
        }
        const size_t index = childIndex >= 0 ? static_cast<size_t>(childIndex) : 0;
        return body->colliders_[index < body->colliders_.size() ? index : 0];
    }
    return nullptr;
}

// Lists what touches now, in two ways: solid contacts come from the manifolds the step left
// behind, while each trigger is tested against the world, since triggers form no pairs there.
void Physics3DSystem::CollectPairs(std::vector<Pair>& collisions, std::vector<Pair>& triggers) {
    btDispatcher& dispatcher = *world_->getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > kTouchDistance) {
                continue;
            }
            Collider3D* a = ColliderOf(manifold->getBody0(), point.m_index0);
            Collider3D* b = ColliderOf(manifold->getBody1(), point.m_index1);
            if (a == nullptr || b == nullptr || a == b || !Usable(*a) || !Usable(*b)) {
                continue;
            }
            // At least one side has to be attached to a non-kinematic body, so contacts among
            // static and kinematic colliders make no collision pair.
            const bool dynamicA = a->rigidbody_ != nullptr && a->inCompound_ && !a->rigidbody_->isKinematic;
            const bool dynamicB = b->rigidbody_ != nullptr && b->inCompound_ && !b->rigidbody_->isKinematic;
            if (dynamicA || dynamicB) {
                collisions.push_back(Ordered(a, b));
            }
        }
    }
    for (Collider3D* trigger : colliders_) {
        if (!trigger->isTrigger || trigger->object_ == nullptr || !Usable(*trigger)) {
            continue;
        }
        ContactCollector collector(trigger->object_.get());
        world_->contactTest(trigger->object_.get(), collector);
        for (const auto& [object, child] : collector.found) {
            Collider3D* other = ColliderOf(object, child);
            // An overlap counts only if at least one side has a body, both are not on the same
            // body, and their layers collide. The layer check belongs here because the collector
            // lets everything through.
            if (other == nullptr || other == trigger || !Usable(*other) ||
                (trigger->rigidbody_ == nullptr && other->rigidbody_ == nullptr) ||
                (trigger->rigidbody_ != nullptr && trigger->rigidbody_ == other->rigidbody_) ||
                !layers_.LayersCollide(trigger->builtLayer_, other->builtLayer_)) {
                continue;
            }
            triggers.push_back(Ordered(trigger, other));
        }
    }
    // A pair turns up once per contact point, and two overlapping triggers find each other from
    // both sides. Sorting brings equal pairs together for removal and gives Diff the order it
    // needs.
    for (std::vector<Pair>* list : {&collisions, &triggers}) {
        std::sort(list->begin(), list->end(), PairLess);
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
}

// Walks two sorted lists side by side. A pair found only in previous has ended, one found only in
// current has begun, and one in both gives no event. From {(1,2), (1,4)} to {(1,2), (3,4)} this
// records an exit for (1,4) and an enter for (3,4). Afterwards current has been moved into
// previous and should not be read.
void Physics3DSystem::Diff(std::vector<Pair>& previous, std::vector<Pair>& current, bool trigger) {
    // Reads the velocity as it is after the step; a collider without a body counts as standing
    // still.
    auto velocityOf = [](const Collider3D* collider) {
        const Rigidbody* body = collider->rigidbody_;
        return body != nullptr && body->body_ != nullptr ? FromBt(body->body_->getLinearVelocity()) : Vec3(0, 0, 0);
    };
    auto add = [&](const Pair& pair, bool begin) {
        Event event;
        event.a = pair.first;
        event.b = pair.second;
        event.trigger = trigger;
        event.begin = begin;
        event.velocityA = velocityOf(pair.first);
        event.velocityB = velocityOf(pair.second);
        // Only a starting collision carries contact points; exits and trigger events leave the
        // list empty.
        if (!trigger && begin) {
            btDispatcher& dispatcher = *world_->getDispatcher();
            for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
                const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
                for (int p = 0; p < manifold->getNumContacts(); ++p) {
                    const btManifoldPoint& point = manifold->getContactPoint(p);
                    Collider3D* a = ColliderOf(manifold->getBody0(), point.m_index0);
                    Collider3D* b = ColliderOf(manifold->getBody1(), point.m_index1);
                    if (point.getDistance() > kTouchDistance ||
                        !((a == pair.first && b == pair.second) || (a == pair.second && b == pair.first))) {
                        continue;
                    }
                    // Bullet's normal points from body 1 towards body 0.
                    const Vec3 normal = FromBt(point.m_normalWorldOnB) * (a == pair.first ? 1.0f : -1.0f);
                    // The two surfaces touch at slightly different points, so the midpoint is
                    // reported.
                    const Vec3 at = (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f;
                    event.contacts.push_back({at, normal, static_cast<float>(point.getDistance())});
                }
            }
        }
        // Events are only queued here. No component code runs until both pair lists have been
        // compared and stored.
        events_.push_back(std::move(event));
    };
    size_t i = 0;
    size_t j = 0;
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && PairLess(previous[i], current[j]))) {
            add(previous[i++], false);
        } else if (i == previous.size() || PairLess(current[j], previous[i])) {
            add(current[j++], true);
        } else {
            ++i;
            ++j;
        }
    }
    previous = std::move(current);
}

// Delivers the queued events by pair, to the first collider's side and then to the second's. The
// queue is moved to a local list first, so callbacks cannot alter the list being walked.
void Physics3DSystem::Dispatch() {
    std::vector<Event> events = std::move(events_);
    events_.clear();
    // Sorts collision and trigger events together. Being stable, it keeps events of the same pair
    // in the order in which Diff queued them.
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return std::make_pair(x.a->Sequence(), x.b->Sequence()) < std::make_pair(y.a->Sequence(), y.b->Sequence());
    });
    std::vector<Component*> receivers;
    for (const Event& event : events) {
        Collider3D& a = *event.a;
        Collider3D& b = *event.b;
        auto alive = [&] { return Usable(a) && Usable(b); };
        auto deliver = [&](Collider3D& self, const char* where, auto&& call) {
            DeliverContact(self.GetObject(), self.rigidbody_ != nullptr ? &self.rigidbody_->GetObject() : nullptr,
                           receivers, where, alive, call);
        };
        // Earlier callbacks may have disabled or destroyed a collider, in which case the event is
        // dropped, exits included.
        if (!alive()) {
            continue;
        }
        if (event.trigger) {
            const char* where = event.begin ? "OnTriggerEnter" : "OnTriggerExit";
            deliver(a, where, [&](Component& c) { event.begin ? c.OnTriggerEnter(b) : c.OnTriggerExit(b); });
            deliver(b, where, [&](Component& c) { event.begin ? c.OnTriggerEnter(a) : c.OnTriggerExit(a); });
            continue;
        }
        const char* where = event.begin ? "OnCollisionEnter" : "OnCollisionExit";
        Collision3D forA;
        forA.collider = &b;
        forA.rigidbody = b.rigidbody_;
        forA.contacts = event.contacts;
        // Velocity of the receiver minus that of the other side. With a at (3, 0, 0) and b at (-1,
        // 0, 0), a receives (4, 0, 0) and b receives (-4, 0, 0).
        forA.relativeVelocity = event.velocityA - event.velocityB;
        deliver(a, where, [&](Component& c) { event.begin ? c.OnCollisionEnter(forA) : c.OnCollisionExit(forA); });
        Collision3D forB;
        forB.collider = &a;
        forB.rigidbody = a.rigidbody_;
        forB.contacts = event.contacts;
        // Stored normals point towards a, so b gets them reversed and each receiver sees normals
        // that point to itself.
        for (ContactPoint3D& point : forB.contacts) {
            point.normal = -point.normal;
        }
        forB.relativeVelocity = event.velocityB - event.velocityA;
        deliver(b, where, [&](Component& c) { event.begin ? c.OnCollisionEnter(forB) : c.OnCollisionExit(forB); });
    }
}

// Advances physics by one step. Callbacks come last, when poses, pairs and transforms already
// agree. A zero, negative or NaN duration does nothing.
void Physics3DSystem::Simulate(float seconds) {
    if (!(seconds > 0)) {
        return;
    }
    lastStep_ = seconds;
    SyncTransforms();
    for (Rigidbody* body : bodies_) {
        if (!body->hasMovePosition_ && !body->hasMoveRotation_) {
            continue;
        }
        btRigidBody& native = *body->body_;
        // Starts from the current pose, so a request for position alone keeps the rotation, and
        // the other way round.
        btTransform target = native.getWorldTransform();
        if (body->hasMovePosition_) {
            target.setOrigin(ToBt(body->moveTarget_));
        }
        if (body->hasMoveRotation_) {
            target.setRotation(ToBt(body->moveRotation_));
        }
        // A requested move is used up by one step.
        body->hasMovePosition_ = body->hasMoveRotation_ = false;
        // A kinematic body keeps its previous pose as the start of the step, so Bullet gives it the velocity of
        // the move and it pushes what it meets; a dynamic body jumps.
        native.setWorldTransform(target);
        if (!body->isKinematic) {
            native.setInterpolationWorldTransform(target);
        }
        native.activate();
        world_->updateSingleAabb(&native);
    }
    // With zero substeps allowed, Bullet takes one step of exactly the given length instead of
    // splitting or saving up time, which leaves the stepping rate to the caller.
    world_->stepSimulation(seconds, 0, seconds);
    for (Rigidbody* body : bodies_) {
        if (body->isKinematic) {
            Transform& transform = body->GetTransform();
            const btTransform& pose = body->body_->getWorldTransform();
            // Kinematic bodies are written back only when the pose differs, and the versions are
            // taken over as in WriteBackTransforms so that the next sync does not see an outside
            // move.
            if (transform.Position() != FromBt(pose.getOrigin()) ||
                transform.Rotation() != FromBt(pose.getRotation())) {
                transform.SetPosition(FromBt(pose.getOrigin()));
                transform.SetRotation(FromBt(pose.getRotation()));
                body->syncedVersion_ = transform.Version();
                for (Collider3D* collider : body->colliders_) {
                    collider->builtVersion_ = collider->GetTransform().Version();
                }
            }
        }
    }
    WriteBackTransforms();
    // Triggers on moving bodies are separate Bullet objects that the solver does not carry along.
    // This second sync brings them to the new poses before overlaps are tested.
    SyncTransforms();
    std::vector<Pair> collisions;
    std::vector<Pair> triggers;
    CollectPairs(collisions, triggers);
    Diff(collisionPairs_, collisions, false);
    Diff(triggerPairs_, triggers, true);
    Dispatch();
}

void Physics3DSystem::OnFixedStep(World& world, float fixedDeltaTime) {
    (void)world;
    Simulate(fixedDeltaTime);
}

// The filter shared by the queries. It uses the built layer, so an attached collider is selected
// by the layer of its body's object.
bool Physics3DSystem::Queryable(const Collider3D* collider, LayerMask mask) const {
    return collider != nullptr && Usable(*collider) && (mask & LayerBit(collider->builtLayer_)) != 0 &&
           (queriesHitTriggers || !collider->isTrigger);
}

// Returns each collider at most once, at its nearest hit, sorted by distance. A direction without
// length, a distance that is not positive or an origin that is not finite gives an empty result.
std::vector<RaycastHit> Physics3DSystem::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                    LayerMask layerMask) {
    std::vector<RaycastHit> hits;
    if (!(glm::length(direction) > 1e-6f) || !(maxDistance > 0) || !std::isfinite(origin.x + origin.y + origin.z)) {
        return hits;
    }
    SyncTransforms();
    const Vec3 unit = glm::normalize(direction);
    // The cap keeps the end point finite, so an infinite distance can be passed.
    const float length = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    RayCollector collector;
    world_->rayTest(from, to, collector);
    for (const RayCollector::Hit& raw : collector.hits) {
        Collider3D* collider = ColliderOf(raw.object, raw.child);
        if (!Queryable(collider, layerMask)) {
            continue;
        }
        // Bullet reports hits as a share of the ray: 0.25 of a ray of length 40 is a distance of
        // 10.
        const float distance = raw.fraction * length;
        auto existing =
            std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == collider; });
        // One collider can be hit several times, for example on different triangles; a farther hit
        // never replaces a nearer one.
        if (existing != hits.end() && existing->distance <= distance) {
            continue;
        }
        RaycastHit hit;
        hit.collider = collider;
        hit.distance = distance;
        hit.point = origin + unit * distance;
        hit.normal = glm::normalize(FromBt(raw.normal));
        if (existing != hits.end()) {
            *existing = hit;
        } else {
            hits.push_back(hit);
        }
    }
    // Equal distances are settled by sequence, so the result does not depend on the order in which
    // Bullet reports hits.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance < y.distance || (x.distance == y.distance && x.collider->Sequence() < y.collider->Sequence());
    });
    return hits;
}

RaycastHit Physics3DSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask) {
    const std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, layerMask);
    return hits.empty() ? RaycastHit{} : hits.front();
}

// Returns the queryable colliders that touch the probe, once each and in sequence order. It does
// not sync, so callers have to run SyncTransforms first. The probe itself is never added to the
// world.
std::vector<Collider3D*> Physics3DSystem::Overlapping(btCollisionObject& probe, LayerMask layerMask) {
    ContactCollector collector(&probe);
    world_->contactTest(&probe, collector);
    std::vector<Collider3D*> found;
    for (const auto& [object, child] : collector.found) {
        Collider3D* collider = ColliderOf(object, child);
        if (Queryable(collider, layerMask)) {
            found.push_back(collider);
        }
    }
    std::sort(found.begin(), found.end(), BySequence);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Reports for each collider overlapping the box the deepest contact, with the direction that moves
// the box out. Directions are unit length, and results come in sequence order.
std::vector<Penetration3D> Physics3DSystem::BoxPenetrations(Vec3 center, Vec3 halfExtents, Quat orientation,
                                                            LayerMask layerMask) {
    if (!std::isfinite(center.x + center.y + center.z)) {
        Log::Error("BoxPenetrations: needs a finite centre");
        return {};
    }
    SyncTransforms();
    // Negative sizes are mirrored and very small ones raised, so a flat box still has a volume to
    // test.
    const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(0.0005f));
    btBoxShape box(ToBt(half));
    // Bullet keeps the margin inside the box, so it has to be smaller than the box itself. A
    // smallest half extent of 0.05 gives a margin of 0.025, while 0.5 keeps the upper limit of
    // 0.04.
    box.setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    // A quaternion of length zero cannot be normalized and is taken as no rotation.
    const Quat rotation = glm::length(orientation) > 0 ? glm::normalize(orientation) : Quat(1, 0, 0, 0);
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(Pose(center, rotation));
    PenetrationCollector collector(&probe);
    world_->contactTest(&probe, collector);
    std::vector<Penetration3D> found;
    for (const PenetrationCollector::Contact& contact : collector.contacts) {
        Collider3D* collider = ColliderOf(contact.object, contact.child);
        const Vec3 normal = FromBt(contact.push);
        if (!Queryable(collider, layerMask) || !(glm::length(normal) > 1e-6f)) {
            continue;
        }
        auto existing =
            std::find_if(found.begin(), found.end(), [&](const Penetration3D& p) { return p.collider == collider; });
        if (existing == found.end()) {
            found.push_back({collider, glm::normalize(normal), contact.depth});
        } else if (contact.depth > existing->depth) {
            *existing = {collider, glm::normalize(normal), contact.depth};
        }
    }
    std::sort(found.begin(), found.end(), [](const Penetration3D& x, const Penetration3D& y) {
        return x.collider->Sequence() < y.collider->Sequence();
    });
    return found;
}

std::vector<Collider3D*> Physics3DSystem::OverlapSphere(Vec3 center, float radius, LayerMask layerMask) {
    if (!(radius > 0) || !std::isfinite(radius)) {
        Log::Error("OverlapSphere: radius must be a finite number > 0");
        return {};
    }
    SyncTransforms();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(Pose(center, Quat(1, 0, 0, 0)));
    return Overlapping(probe, layerMask);
}

// Common path of the box and sphere casts. It first finds what the shape overlaps at its start,
// then sweeps it and collects the nearest hit for each other collider. Start overlaps are returned
// only on request and come before the hits sorted by distance.
std::vector<RaycastHit> Physics3DSystem::Sweep(const btConvexShape& shape, Vec3 center, Quat orientation,
                                               Vec3 direction, float maxDistance, LayerMask layerMask,
                                               bool withStartOverlaps) {
    std::vector<RaycastHit> hits;
    if (!std::isfinite(center.x + center.y + center.z) || !(maxDistance >= 0)) {
        Log::Error("shape cast: needs a finite centre and a distance >= 0");
        return hits;
    }
    SyncTransforms();
    const Quat rotation = glm::length(orientation) > 0 ? glm::normalize(orientation) : Quat(1, 0, 0, 0);
    // Without a direction or a distance there is no sweep, and the result is just the start
    // overlaps, if requested.
    const bool moves = glm::length(direction) > 1e-6f && maxDistance > 0;
    const Vec3 unit = moves ? glm::normalize(direction) : Vec3(0, 0, 0);
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(Pose(center, rotation));
    // Needed even when start overlaps are not returned, because the hits of the sweep are checked
    // against this list.
    const std::vector<Collider3D*> inside = Overlapping(probe, layerMask);
    if (withStartOverlaps) {
        for (Collider3D* collider : inside) {
            RaycastHit hit;
            hit.collider = collider;
            hit.point = center;
            // At the start there is no surface hit to describe, so the shape's centre and the
            // reversed direction stand in; without movement this normal is zero.
            hit.normal = -unit;
            hits.push_back(hit);
        }
    }
    if (!moves) {
        return hits;
    }
    const float length = std::min(maxDistance, 1e6f);
    SweepCollector collector;
    world_->convexSweepTest(&shape, Pose(center, rotation), Pose(center + unit * length, rotation), collector, 0);
    std::vector<RaycastHit> along;
    for (const SweepCollector::Hit& raw : collector.hits) {
        Collider3D* collider = ColliderOf(raw.object, raw.child);
        // Colliders that already contain part of the shape are left out here, so none appears
        // twice and a cast without start overlaps passes through them.
        if (!Queryable(collider, layerMask) || std::find(inside.begin(), inside.end(), collider) != inside.end()) {
            continue;
        }
        const float distance = raw.fraction * length;
        auto existing =
            std::find_if(along.begin(), along.end(), [&](const RaycastHit& h) { return h.collider == collider; });
        if (existing != along.end() && existing->distance <= distance) {
            continue;
        }
        RaycastHit hit;
        hit.collider = collider;
        hit.distance = distance;
        hit.point = FromBt(raw.point);
        // If Bullet gives a normal of length zero, the reversed direction is used, since
        // normalizing it would produce NaN.
        hit.normal = glm::length(FromBt(raw.normal)) > 0 ? glm::normalize(FromBt(raw.normal)) : -unit;
        if (existing != along.end()) {
            *existing = hit;
        } else {
            along.push_back(hit);
        }
    }
    std::sort(along.begin(), along.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance < y.distance || (x.distance == y.distance && x.collider->Sequence() < y.collider->Sequence());
    });
    hits.insert(hits.end(), along.begin(), along.end());
    return hits;
}

// Returns start overlaps as well as hits along the way. Sizes and margin are limited as in
// BoxPenetrations.
std::vector<RaycastHit> Physics3DSystem::BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation,
                                                    float maxDistance, LayerMask layerMask) {
    const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(0.0005f));
    btBoxShape box(ToBt(half));
    box.setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return Sweep(box, center, orientation, direction, maxDistance, layerMask, true);
}

RaycastHit Physics3DSystem::BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation, float maxDistance,
                                    LayerMask layerMask) {
    const Vec3 half = glm::max(glm::abs(halfExtents), Vec3(0.0005f));
    btBoxShape box(ToBt(half));
    box.setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    // Start overlaps are left out, so the first entry is the nearest collider that the box did not
    // already touch at its start.
    const std::vector<RaycastHit> hits = Sweep(box, center, orientation, direction, maxDistance, layerMask, false);
    return hits.empty() ? RaycastHit{} : hits.front();
}

RaycastHit Physics3DSystem::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                       LayerMask layerMask) {
    // A negative radius is taken by its size and a tiny one is raised to the minimum, whereas
    // OverlapSphere rejects radii that are not positive.
    btSphereShape sphere(std::max(0.0005f, std::abs(radius)));
    const std::vector<RaycastHit> hits =
        Sweep(sphere, origin, Quat(1, 0, 0, 0), direction, maxDistance, layerMask, false);
    return hits.empty() ? RaycastHit{} : hits.front();
}

} // namespace engine
