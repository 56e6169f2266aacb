/*
 * Runs a Box2D world for the 2D colliders and rigid bodies and carries state both ways between it
 * and the transforms. Changes gather in lists of marked bodies and colliders, which SyncChanged
 * works through before a step or a query. Simulate then applies requested moves, steps Box2D while
 * the Listener records contacts in events_, restores velocities, writes positions back, adds the
 * trigger pairs Box2D makes no contact for and calls the hooks in Dispatch. Creation sequences
 * order the colliders, their events and equally near hits, so that results do not depend on
 * Box2D's internal order.
 */
#include "engine/physics/physics2d_system.h"

#include "engine/core/log.h"
#include "engine/physics/box2d_include.h"
#include "engine/physics/contact_delivery.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {

using physics2d::AngleOf;
using physics2d::FromB2;
using physics2d::Position2;
using physics2d::ToB2;

namespace {

// Shared by the comparisons in SyncCollider: scale, local position in units and local angle in
// radians. Rounding below it, as when a child's place is worked out again from its moved body,
// does not force a rebuild.
constexpr float kPlacementTolerance = 1e-5f;

// Fixtures carry their collider as user data. The contact listener uses the result unchecked, so a
// fixture in this world needs one before it can touch anything.
Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

bool Near(const Vec2& a, const Vec2& b) {
    return std::abs(a.x - b.x) <= kPlacementTolerance && std::abs(a.y - b.y) <= kPlacementTolerance;
}

// Gathers the fixtures whose tree boxes meet the queried area; returning true keeps the query
// going. The boxes are coarse, so callers that need exact answers test the shapes themselves. With
// the default constructor found refers to own_ of the same object, so a copy would still write
// into the source's list.
class QueryCollector : public b2QueryCallback {
public:
    QueryCollector() : found(own_) {}
    /// Collects into a list the caller keeps (and clears), so that its memory is reused.
    explicit QueryCollector(std::vector<b2Fixture*>& into) : found(into) {}
    std::vector<b2Fixture*>& found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }

private:
    std::vector<b2Fixture*> own_;
};

class RayCollector : public b2RayCastCallback {
public:
    struct Hit {
        b2Fixture* fixture;
        b2Vec2 point;
        b2Vec2 normal;
        float fraction;
    };
    std::vector<Hit> hits;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        hits.push_back({fixture, point, normal, fraction});
        // 1 lets the ray run on at full length past this fixture, so hits collects whatever it
        // crosses, in the order the tree is walked and not by distance.
        return 1.0f;
    }
};

bool HasRigidbody(const Collider2D& collider) {
    return collider.AttachedRigidbody() != nullptr;
}

} // namespace

// A contact change kept until Dispatch, because Box2D's world is locked during its callbacks while
// hooks may want to change it. Only the begin of a solid contact fills points and normal; triggers
// and ends leave them empty and zero. The collider pointers do not own anything.
struct Physics2DSystem::Event {
    Collider2D* a = nullptr; // lower creation sequence
    Collider2D* b = nullptr;
    uint64_t order = 0;
    bool trigger = false;
    bool begin = false;
    int pointCount = 0;
    b2Vec2 points[2];
    b2Vec2 normal{0, 0}; // from a towards b
    b2Vec2 velocityA{0, 0};
    b2Vec2 velocityB{0, 0};
};

// Receives Box2D's callbacks for contacts and for filtering. ShouldCollide answers from the layers
// recorded at the last build or sync, not from the live object layers, so a layer change has no
// effect on contacts until SyncCollider has recorded it and refiltered the fixtures.
struct Physics2DSystem::Listener : public b2ContactListener, public b2ContactFilter {
    explicit Listener(Physics2DSystem& owner) : system(owner) {}

    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
        const Collider2D* a = ColliderOf(fixtureA);
        const Collider2D* b = ColliderOf(fixtureB);
        return system.layers_.LayersCollide(a->builtLayer_, b->builtLayer_);
    }

    void Record(b2Contact* contact, bool begin) {
        // Contacts that end because a collider left the world (disabled, destroyed) report nothing.
        if (!system.stepping_) {
            return;
        }
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        Event event;
        event.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        event.begin = begin;
        // The position in events_ keeps a begin and an end of the same pair within one step in the
        // order they happened, even after the sort in Dispatch.
        event.order = system.events_.size();
        b2Body* bodyA = contact->GetFixtureA()->GetBody();
        b2Body* bodyB = contact->GetFixtureB()->GetBody();
        // Box2D picks A and B by its own rules, so the pair is turned to put the older collider
        // first, and normal and velocities turn with it. If fixture A belongs to sequence 7 and
        // fixture B to 3, b becomes event.a and a manifold normal of (1, 0) is stored as (-1, 0).
        bool swap = a->sequence_ > b->sequence_;
        if (!event.trigger && begin) {
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            event.pointCount = std::min(2, contact->GetManifold()->pointCount);
            for (int i = 0; i < event.pointCount; ++i) {
                event.points[i] = manifold.points[i];
            }
            event.normal = swap ? -manifold.normal : manifold.normal;
        }
        // Read during the step, these are the velocities at the moment of the callback. For a body
        // under ApplyMoves that is the speed of its travel, not the one RestoreAfterMoves gives
        // back.
        event.velocityA = swap ? bodyB->GetLinearVelocity() : bodyA->GetLinearVelocity();
        event.velocityB = swap ? bodyA->GetLinearVelocity() : bodyB->GetLinearVelocity();
        event.a = swap ? b : a;
        event.b = swap ? a : b;
        system.events_.push_back(event);
    }

    Physics2DSystem& system;
};

// One object serves as both contact listener and filter. Box2D keeps only its raw address, so
// listener_ has to live as long as world_ can still call it.
Physics2DSystem::Physics2DSystem(World& world)
    : host_(world), world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
}

// Components can outlive the system, so each one is taken off its transform's listeners, marked
// unregistered and left without a slot in the lists. With system_ null it no longer points back
// here.
Physics2DSystem::~Physics2DSystem() {
    for (Collider2D* collider : colliders_) {
        collider->GetTransform().RemoveListener(*collider);
        collider->system_ = nullptr;
        collider->registered_ = false;
        collider->changedSlot_ = collider->layerSlot_ = Collider2D::kNotListed;
        collider->listedAsTrigger_ = false;
    }
    for (Rigidbody2D* body : bodies_) {
        body->GetTransform().RemoveListener(*body);
        body->changedSlot_ = Rigidbody2D::kNotListed;
        body->system_ = nullptr;
        body->registered_ = false;
        body->body_ = nullptr;
    }
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

Vec2 Physics2DSystem::Gravity() const {
    return FromB2(world_->GetGravity());
}

void Physics2DSystem::SetGravity(Vec2 gravity) {
    world_->SetGravity(ToB2(gravity));
    // Box2D applies gravity to awake bodies only; a resting body would stay where it is after
    // gravity turned round.
    for (Rigidbody2D* body : bodies_) {
        body->WakeUp();
    }
}

// Joins the list in creation order and leaves the Box2D work to the next sync, which finds the
// collider through MarkChanged. The sequence is given once, so a collider that is disabled and
// enabled again returns to its old place in colliders_ and in the order of hooks. A second call
// does nothing.
void Physics2DSystem::Register(Collider2D& collider) {
    if (collider.registered_) {
        return;
    }
    collider.system_ = this;
    collider.registered_ = true;
    collider.needsBuild_ = true;
    if (collider.sequence_ == 0) {
        collider.sequence_ = NextSequence();
    }
    colliders_.insert(
        std::upper_bound(colliders_.begin(), colliders_.end(), &collider,
                         [](const Collider2D* x, const Collider2D* y) { return x->sequence_ < y->sequence_; }),
        &collider);
    collider.GetTransform().AddListener(collider);
    WatchLayer(collider);
    MarkChanged(collider);
}

void Physics2DSystem::Unregister(Collider2D& collider) {
    if (!collider.registered_) {
        return;
    }
    // This marks the collider as changed while it is still registered, so the Unlist below has to
    // come later, or the next sync would work on a collider that has left.
    RemoveFixtures(collider);
    if (collider.ownBody_ != nullptr) {
        world_->DestroyBody(collider.ownBody_);
        collider.ownBody_ = nullptr;
    }
    // Its trigger pairs are forgotten without an exit event, in line with the contacts that Box2D
    // ends outside a step.
    DropPairsOf(collider);
    collider.GetTransform().RemoveListener(collider);
    UnwatchLayer(collider);
    ListTrigger(collider, false);
    Unlist(changedColliders_, collider);
    collider.registered_ = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
}

void Physics2DSystem::Register(Rigidbody2D& body) {
    if (body.registered_) {
        return;
    }
    body.system_ = this;
    body.registered_ = true;
    if (body.sequence_ == 0) {
        body.sequence_ = NextSequence();
    }
    Transform& transform = body.GetTransform();
    b2BodyDef def;
    // The body starts static, as appliedType_ below records, and gets its real settings from
    // ApplyConfig.
    def.type = b2_staticBody;
    def.position = ToB2(Position2(transform));
    def.angle = AngleOf(transform.Rotation());
    def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
    body.body_ = world_->CreateBody(&def);
    body.syncedVersion_ = transform.Version();
    body.appliedMass_ = -1;
    body.appliedType_ = RigidbodyType2D::Static;
    body.appliedSimulated_ = true;
    body.appliedGravityScale_ = body.appliedDrag_ = body.appliedAngularDrag_ = -1;
    body.appliedFreezeRotation_ = false;
    body.appliedContinuous_ = false;
    body.ApplyConfig();
    // Velocities come after ApplyConfig because Box2D ignores them on a static body. Unregister
    // stores the last ones in the pending fields, so a body keeps its motion when it is taken out
    // and registered again. The pending angular velocity is in degrees, Box2D's in radians.
    body.body_->SetLinearVelocity(ToB2(body.pendingVelocity_));
    body.body_->SetAngularVelocity(glm::radians(body.pendingAngularVelocity_));
    // bodies_ and nativeBodies_ stay parallel: WriteBackTransforms pairs them by index, so both
    // must grow and shrink at the same places.
    bodies_.push_back(&body);
    nativeBodies_.push_back(body.body_);
    transform.AddListener(body);
    // Colliders already in the scene may now belong to this body; the next sync searches again for
    // each of them.
    attachmentsDirty_ = true;
    movesPending_ = movesPending_ || body.hasMovePosition_ || body.hasMoveRotation_;
}

void Physics2DSystem::Unregister(Rigidbody2D& body) {
    if (!body.registered_) {
        return;
    }
    // A copy, because RemoveFixtures erases each collider from body.colliders_ while the loop
    // runs. The colliders stay registered and are marked to build again, under another body or as
    // static ones.
    const std::vector<Collider2D*> attached = body.colliders_;
    for (Collider2D* collider : attached) {
        RemoveFixtures(*collider);
    }
    body.colliders_.clear();
    if (body.body_ != nullptr) {
        body.pendingVelocity_ = FromB2(body.body_->GetLinearVelocity());
        body.pendingAngularVelocity_ = glm::degrees(body.body_->GetAngularVelocity());
        world_->DestroyBody(body.body_);
        body.body_ = nullptr;
    }
    body.GetTransform().RemoveListener(body);
    Unlist(changedBodies_, body);
    body.registered_ = false;
    body.hasMovePosition_ = body.hasMoveRotation_ = false;
    const auto at = std::find(bodies_.begin(), bodies_.end(), &body);
    if (at != bodies_.end()) {
        // Erased before bodies_, while at is still valid and gives the shared index.
        nativeBodies_.erase(nativeBodies_.begin() + (at - bodies_.begin()));
        bodies_.erase(at);
    }
    attachmentsDirty_ = true;
}

// The entry is nulled instead of erased, so that the slots stored in the other items stay right.
// SyncChanged drops the nulls before it works through a list.
template <typename T> void Physics2DSystem::Unlist(std::vector<T*>& list, T& item) {
    if (item.changedSlot_ != T::kNotListed) {
        list[item.changedSlot_] = nullptr;
        item.changedSlot_ = T::kNotListed;
    }
}

// changedSlot_ doubles as the flag for being listed, so repeated marks between two syncs cost one
// comparison and the body is listed once.
void Physics2DSystem::MarkChanged(Rigidbody2D& body) {
    if (body.changedSlot_ == Rigidbody2D::kNotListed) {
        body.changedSlot_ = static_cast<uint32_t>(changedBodies_.size());
        changedBodies_.push_back(&body);
    }
}

void Physics2DSystem::MarkChanged(Collider2D& collider) {
    if (collider.changedSlot_ == Collider2D::kNotListed) {
        collider.changedSlot_ = static_cast<uint32_t>(changedColliders_.size());
        changedColliders_.push_back(&collider);
    }
}

// An unregistered collider only keeps the flag, since the list must not hold anything outside the
// system; Register marks it when it comes back.
void Physics2DSystem::NeedsBuild(Collider2D& collider) {
    collider.needsBuild_ = true;
    if (collider.registered_) {
        MarkChanged(collider);
    }
}

// Keeps the address of the object's layer field beside the last value seen, so that a scan needs
// no walk through the components. The address is read before each step, so the watch has to end
// before the object goes, which Unregister takes care of.
void Physics2DSystem::WatchLayer(Collider2D& collider) {
    const int& layer = collider.GetObject().layer;
    collider.layerSlot_ = static_cast<uint32_t>(layerWatches_.size());
    layerWatches_.push_back({&layer, layer, &collider});
}

void Physics2DSystem::UnwatchLayer(Collider2D& collider) {
    const uint32_t slot = collider.layerSlot_;
    if (slot == Collider2D::kNotListed) {
        return;
    }
    // The last watch fills the gap and its collider learns the new slot. When the collider is
    // itself the last one, that write lands on the collider being removed, which is why kNotListed
    // is set at the very end.
    layerWatches_[slot] = layerWatches_.back();
    layerWatches_[slot].collider->layerSlot_ = slot;
    layerWatches_.pop_back();
    collider.layerSlot_ = Collider2D::kNotListed;
}

void Physics2DSystem::NoteLayerChanges() {
    // Object layers are public fields that nothing reports; one pass over their addresses notices a change.
    for (LayerWatch& watch : layerWatches_) {
        if (*watch.layer != watch.seen) {
            watch.seen = *watch.layer;
            MarkChanged(*watch.collider);
        }
    }
}

// The flag spares the search through triggers_ when nothing changed, as SyncChanged calls this for
// each collider it syncs.
void Physics2DSystem::ListTrigger(Collider2D& collider, bool trigger) {
    if (collider.listedAsTrigger_ == trigger) {
        return;
    }
    collider.listedAsTrigger_ = trigger;
    if (trigger) {
        triggers_.push_back(&collider);
    } else {
        triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), &collider), triggers_.end());
    }
}

// Leaves the collider attached to nothing: no fixtures, no body and no place in the rigid body's
// list. ownBody_ survives, so that BuildCollider can use it again. The former rigid body is marked
// because its mass depends on the shapes it carries.
void Physics2DSystem::RemoveFixtures(Collider2D& collider) {
    if (collider.body_ != nullptr) {
        for (b2Fixture* fixture : collider.fixtures_) {
            collider.body_->DestroyFixture(fixture);
        }
    }
    collider.fixtures_.clear();
    if (collider.attached_ != nullptr) {
        auto& list = collider.attached_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
        collider.attached_->massDirty_ = true;
        massDirty_ = true;
        collider.attached_ = nullptr;
    }
    collider.body_ = nullptr;
    NeedsBuild(collider);
}

void Physics2DSystem::DropPairsOf(const Collider2D& collider) {
    ownPairs_.erase(
        std::remove_if(ownPairs_.begin(), ownPairs_.end(),
                       [&](const auto& pair) { return pair.first == &collider || pair.second == &collider; }),
        ownPairs_.end());
}

// The nearest registered body wins, starting on the collider's own object and climbing through the
// parents. A body that is not registered is passed over, so its colliders go to the next one above
// or, when this returns null, become static.
Rigidbody2D* Physics2DSystem::FindBodyFor(const Collider2D& collider) const {
    for (const Transform* at = &collider.GetTransform(); at != nullptr; at = at->Parent()) {
        for (const auto& component : at->GetObject().Components()) {
            auto* body = dynamic_cast<Rigidbody2D*>(component.get());
            if (body != nullptr && body->registered_ && !body->IsDestroyed()) {
                return body;
            }
        }
    }
    return nullptr;
}

void Physics2DSystem::WakeTouching(const Collider2D& collider) {
    // Box2D updates no contact between two sleeping bodies, nor between a sleeping and a static one: the bodies
    // a changed collider touches wake to meet it as it is now.
    if (collider.body_ == nullptr) {
        return;
    }
    for (b2ContactEdge* edge = collider.body_->GetContactList(); edge != nullptr; edge = edge->next) {
        edge->other->SetAwake(true);
    }
    if (collider.body_->GetType() != b2_staticBody) {
        collider.body_->SetAwake(true);
    }
}

void Physics2DSystem::BuildCollider(Collider2D& collider) {
    // Must come before RemoveFixtures, which destroys the contacts and clears body_ and so leaves
    // no way to find the neighbours.
    WakeTouching(collider);
    RemoveFixtures(collider);
    Rigidbody2D* rigidbody = FindBodyFor(collider);
    const Transform& transform = collider.GetTransform();
    ShapePlacement placement;
    placement.scale = physics2d::Scale2(transform);
    b2Body* body = nullptr;
    if (rigidbody != nullptr) {
        // A collider that was static until now gives up its own body, as its fixtures go on the
        // rigid body instead.
        if (collider.ownBody_ != nullptr) {
            world_->DestroyBody(collider.ownBody_);
            collider.ownBody_ = nullptr;
        }
        body = rigidbody->body_;
        // Shapes are placed in the body's frame. On the same object the frames agree and the
        // placement keeps its defaults. For a body at (2, 0) turned by 90 degrees and a collider
        // at (2, 3), the difference (0, 3) turned back by 90 degrees gives the local position (3,
        // 0).
        if (&rigidbody->GetObject() != &collider.GetObject()) {
            const Transform& bodyTransform = rigidbody->GetTransform();
            const float bodyAngle = AngleOf(bodyTransform.Rotation());
            placement.position = physics2d::Rotate(Position2(transform) - Position2(bodyTransform), -bodyAngle);
            placement.angle = AngleOf(transform.Rotation()) - bodyAngle;
        }
        auto& list = rigidbody->colliders_;
        // Inserted by sequence, so the list is in creation order whatever order the colliders are
        // built in.
        list.insert(
            std::upper_bound(list.begin(), list.end(), &collider,
                             [](const Collider2D* x, const Collider2D* y) { return x->sequence_ < y->sequence_; }),
            &collider);
        rigidbody->massDirty_ = true;
        massDirty_ = true;
    } else {
        if (collider.ownBody_ == nullptr) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(Position2(transform));
            def.angle = AngleOf(transform.Rotation());
            collider.ownBody_ = world_->CreateBody(&def);
        } else {
            collider.ownBody_->SetTransform(ToB2(Position2(transform)), AngleOf(transform.Rotation()));
        }
        body = collider.ownBody_;
    }
    collider.attached_ = rigidbody;
    collider.body_ = body;
    collider.builtLayer_ = ClampLayer(collider.GetObject().layer);
    collider.builtMatrixVersion_ = layers_.Version();
    collider.BuildShapes(*body, placement);
    // From here on the built values record what the fixtures were made from. SyncCollider compares
    // the live fields with them, so a field left out here would cause a rebuild at each sync or
    // none at all.
    collider.RememberShape();
    collider.builtOffset_ = collider.offset_;
    collider.builtTrigger_ = collider.isTrigger_;
    collider.builtFriction_ = collider.friction_;
    collider.builtBounciness_ = collider.bounciness_;
    collider.builtScale_ = placement.scale;
    collider.builtLocalPosition_ = placement.position;
    collider.builtLocalAngle_ = placement.angle;
    collider.builtVersion_ = transform.Version();
    collider.needsBuild_ = false;
    Unlist(changedColliders_, collider); // listed by the removal of its old fixtures above
    // A shape that changed under a sleeping body must touch what it now reaches.
    if (rigidbody != nullptr && body->GetType() != b2_staticBody) {
        body->SetAwake(true);
    }
}

// Looks for the cheapest update that brings the fixtures in line with the fields. A changed shape,
// offset, material, scale, owner or place within the body needs new fixtures. A static collider
// that only moved takes its own body along, and changes of trigger or layer alter the existing
// fixtures. A rebuild covers all of this, so it returns early.
void Physics2DSystem::SyncCollider(Collider2D& collider) {
    const Transform& transform = collider.GetTransform();
    bool rebuild = collider.needsBuild_ || collider.ShapeChanged() || collider.offset_ != collider.builtOffset_ ||
                   collider.friction_ != collider.builtFriction_ || collider.bounciness_ != collider.builtBounciness_;
    const bool moved = transform.Version() != collider.builtVersion_;
    // A move may be a new parent that puts the collider under another body, or under none.
    if (!rebuild && moved && FindBodyFor(collider) != collider.attached_) {
        rebuild = true;
    }
    if (!rebuild && moved) {
        const Vec2 scale = physics2d::Scale2(transform);
        rebuild = !Near(scale, collider.builtScale_);
        Rigidbody2D* rigidbody = collider.attached_;
        // When a body moves, colliders on child objects move too and their versions change,
        // although their place within the body does not. Comparing the local placement avoids a
        // rebuild after each step. A collider on the body's own object has no offset that could
        // change.
        if (!rebuild && rigidbody != nullptr && &rigidbody->GetObject() != &collider.GetObject()) {
            const Transform& bodyTransform = rigidbody->GetTransform();
            const float bodyAngle = AngleOf(bodyTransform.Rotation());
            const Vec2 local = physics2d::Rotate(Position2(transform) - Position2(bodyTransform), -bodyAngle);
            const float angle = AngleOf(transform.Rotation()) - bodyAngle;
            // The remainder takes out whole turns: local angles of 359 and -1 degrees differ by 0
            // here, not by 360.
            rebuild = !Near(local, collider.builtLocalPosition_) ||
                      std::abs(std::remainder(angle - collider.builtLocalAngle_, 2.0f * b2_pi)) > kPlacementTolerance;
        }
        if (!rebuild && collider.ownBody_ != nullptr) {
            collider.ownBody_->SetTransform(ToB2(Position2(transform)), AngleOf(transform.Rotation()));
        }
        collider.builtVersion_ = transform.Version();
    }
    if (rebuild) {
        BuildCollider(collider);
        return;
    }
    if (collider.isTrigger_ != collider.builtTrigger_) {
        // Fixtures turn into sensors, or back, in place. The neighbours then wake, because Box2D
        // would not look at a sleeping contact again.
        for (b2Fixture* fixture : collider.fixtures_) {
            fixture->SetSensor(collider.isTrigger_);
        }
        collider.builtTrigger_ = collider.isTrigger_;
        WakeTouching(collider);
    }
    const int layer = ClampLayer(collider.GetObject().layer);
    if (layer != collider.builtLayer_ || collider.builtMatrixVersion_ != layers_.Version()) {
        collider.builtLayer_ = layer;
        collider.builtMatrixVersion_ = layers_.Version();
        for (b2Fixture* fixture : collider.fixtures_) {
            // Makes Box2D ask ShouldCollide anew about the fixture's pairs in the next step, which
            // then reads the builtLayer_ set above.
            fixture->Refilter();
        }
        WakeTouching(collider);
    }
}

void Physics2DSystem::DropDestroyed() {
    // Destroyed components stop touching at once, although their teardown hooks run at the end of the frame. The
    // lists are only searched when something was destroyed since the last look.
    if (seenDestroyRequests_ == host_.DestroyRequests()) {
        return;
    }
    seenDestroyRequests_ = host_.DestroyRequests();
    // Gathered first, since Unregister erases from the very list this loop walks.
    std::vector<Collider2D*> goneColliders;
    for (Collider2D* collider : colliders_) {
        if (collider->IsDestroyed()) {
            goneColliders.push_back(collider);
        }
    }
    for (Collider2D* collider : goneColliders) {
        Unregister(*collider);
    }
    std::vector<Rigidbody2D*> goneBodies;
    for (Rigidbody2D* body : bodies_) {
        if (body->IsDestroyed()) {
            goneBodies.push_back(body);
        }
    }
    for (Rigidbody2D* body : goneBodies) {
        Unregister(*body);
    }
}

// The sync before a step, which includes the pass over the watched layers. Queries call
// SyncChanged alone: Queryable reads the object's live layer, so they do not depend on the
// recorded one.
void Physics2DSystem::SyncTransforms() {
    NoteLayerChanges();
    SyncChanged();
}

void Physics2DSystem::SyncChanged() {
    // Box2D allows no changes to its world during a step, so what is marked stays listed for the
    // next sync.
    if (world_->IsLocked()) {
        return;
    }
    // Dropping a destroyed body sets attachmentsDirty_, so this has to run before the flag is
    // tested.
    DropDestroyed();
    if (attachmentsDirty_) {
        attachmentsDirty_ = false;
        for (Collider2D* collider : colliders_) {
            // A static collider has a null attached_ both before and after its first build; body_
            // tells the two apart.
            if (FindBodyFor(*collider) != collider->attached_ || collider->body_ == nullptr) {
                NeedsBuild(*collider);
            }
        }
    }
    if (seenMatrixVersion_ != layers_.Version()) {
        // A new matrix can change the answer of ShouldCollide for any pair, so each collider goes
        // through SyncCollider, which refilters its fixtures without building them again.
        seenMatrixVersion_ = layers_.Version();
        for (Collider2D* collider : colliders_) {
            MarkChanged(*collider);
        }
    }
    // The lists are taken whole, so that anything marked while they are worked through waits for the next sync.
    if (!changedBodies_.empty()) {
        // Bodies go before colliders, so that a collider built below finds its rigid body with its
        // type already applied. The slots are cleared before any work begins, which lets a new
        // mark go into the emptied changedBodies_. The swap also keeps the memory of both lists in
        // use.
        syncingBodies_.swap(changedBodies_);
        std::erase(syncingBodies_, nullptr);
        for (Rigidbody2D* body : syncingBodies_) {
            body->changedSlot_ = Rigidbody2D::kNotListed;
        }
        for (Rigidbody2D* body : syncingBodies_) {
            SyncBody(*body);
        }
        syncingBodies_.clear();
    }
    if (!changedColliders_.empty()) {
        syncingColliders_.swap(changedColliders_);
        // Colliders build in creation order, as a full pass over them would, so that a scene builds the same
        // Box2D world however its colliders were marked.
        std::erase(syncingColliders_, nullptr);
        for (Collider2D* collider : syncingColliders_) {
            collider->changedSlot_ = Collider2D::kNotListed;
        }
        std::sort(syncingColliders_.begin(), syncingColliders_.end(),
                  [](const Collider2D* x, const Collider2D* y) { return x->sequence_ < y->sequence_; });
        for (Collider2D* collider : syncingColliders_) {
            SyncCollider(*collider);
            ListTrigger(*collider, collider->isTrigger_);
        }
        syncingColliders_.clear();
    }
    // Mass waits until the shapes are final: a body with five rebuilt colliders is worked out
    // once, not five times.
    if (massDirty_) {
        massDirty_ = false;
        for (Rigidbody2D* body : bodies_) {
            if (body->massDirty_) {
                body->UpdateMass();
            }
        }
    }
}

// Carries changed settings and outside moves of the transform into Box2D. syncedVersion_ is the
// version the body last agreed with; WriteBackTransforms raises it after its own writes, so that a
// body's simulated motion is not taken for a move from outside.
void Physics2DSystem::SyncBody(Rigidbody2D& body) {
    bool wake = false;
    if (body.ConfigChanged()) {
        body.ApplyConfig();
        // A changed setting must show on a sleeping body too (a gravity scale turned round, a drag let go).
        wake = true;
    }
    const Transform& transform = body.GetTransform();
    if (transform.Version() != body.syncedVersion_) {
        body.body_->SetTransform(ToB2(Position2(transform)), AngleOf(transform.Rotation()));
        body.syncedVersion_ = transform.Version();
        // A body moved by its transform must wake: Box2D updates no contact between two sleeping bodies, so a
        // wall slid by its transform would pass through a figure resting on the ground without touching it.
        wake = true;
    }
    if (wake && body.body_->GetType() != b2_staticBody) {
        body.body_->SetAwake(true);
    }
}

// Turns a requested target into the velocity that reaches it within this step, so that the body
// travels through the world and meets what is in its way instead of jumping. The former velocity
// is saved for RestoreAfterMoves. A target 0.1 units away and a step of 0.02 s give 5 units/s.
void Physics2DSystem::ApplyMoves(float seconds) {
    if (!movesPending_) {
        return;
    }
    movesPending_ = false;
    for (Rigidbody2D* rigidbody : bodies_) {
        if (!rigidbody->hasMovePosition_ && !rigidbody->hasMoveRotation_) {
            continue;
        }
        b2Body* body = rigidbody->body_;
        // The half that was not requested is filled with the present value, so a body told only to
        // turn gets a linear velocity of zero and does not drift during this step.
        const b2Vec2 target = rigidbody->hasMovePosition_ ? ToB2(rigidbody->moveTarget_) : body->GetPosition();
        const float angle = rigidbody->hasMoveRotation_ ? rigidbody->moveAngle_ : body->GetAngle();
        rigidbody->moveTarget_ = FromB2(target);
        rigidbody->moveAngle_ = angle;
        rigidbody->hasMovePosition_ = rigidbody->hasMoveRotation_ = false;
        // Velocities have no effect on a static body, and a step without length allows none, so
        // the body is put at the target directly.
        if (body->GetType() == b2_staticBody || seconds <= 0) {
            body->SetTransform(target, angle);
            continue;
        }
        rigidbody->savedVelocity_ = FromB2(body->GetLinearVelocity());
        rigidbody->savedAngularVelocity_ = body->GetAngularVelocity();
        rigidbody->moving_ = true;
        anyMoving_ = true;
        body->SetLinearVelocity((1.0f / seconds) * (target - body->GetPosition()));
        body->SetAngularVelocity((angle - body->GetAngle()) / seconds);
        body->SetAwake(true);
    }
}

// Gives moved bodies back the velocity they had before ApplyMoves; otherwise they would coast on
// at the speed of their travel. A dynamic body stays where the solver left it, since something may
// have blocked it. This has to run before WriteBackTransforms, so that the transform of a
// kinematic body gets the exact target.
void Physics2DSystem::RestoreAfterMoves() {
    if (!anyMoving_) {
        return;
    }
    anyMoving_ = false;
    for (Rigidbody2D* rigidbody : bodies_) {
        if (rigidbody->moving_) {
            rigidbody->moving_ = false;
            b2Body* body = rigidbody->body_;
            // Box2D caps the travel of one step; a kinematic move still ends exactly at its target.
            if (body->GetType() == b2_kinematicBody) {
                const b2Vec2 target = ToB2(rigidbody->moveTarget_);
                if ((target - body->GetPosition()).Length() > 1e-5f || body->GetAngle() != rigidbody->moveAngle_) {
                    body->SetTransform(target, rigidbody->moveAngle_);
                }
            }
            rigidbody->body_->SetLinearVelocity(ToB2(rigidbody->savedVelocity_));
            rigidbody->body_->SetAngularVelocity(rigidbody->savedAngularVelocity_);
        }
    }
}

void Physics2DSystem::WriteBackTransforms() {
    // Box2D's bodies alone tell which moved: a sleeping body costs one read of its flags.
    for (size_t i = 0; i < nativeBodies_.size(); ++i) {
        b2Body* body = nativeBodies_[i];
        if (!body->IsAwake() || !body->IsEnabled() || body->GetType() == b2_staticBody) {
            continue;
        }
        Rigidbody2D* rigidbody = bodies_[i];
        Transform& transform = rigidbody->GetTransform();
        writingBack_ = rigidbody;
        const b2Vec2 position = body->GetPosition();
        const Vec3 current = transform.Position();
        // z comes from the transform, as Box2D knows only x and y. The comparison is exact, so a
        // body that did not move causes no write here.
        if (current.x != position.x || current.y != position.y) {
            transform.SetPosition(Vec3(position.x, position.y, current.z));
        }
        const Quat rotation = transform.Rotation();
        // Box2D does not wrap its angles: a body at 370 degrees and a transform at 5 differ by
        // 365, which the remainder reduces to 5. Turning by this difference about the world's z
        // axis, rather than setting a new angle, keeps a tilt the rotation may have about x or y.
        const float delta = std::remainder(body->GetAngle() - AngleOf(rotation), 2.0f * b2_pi);
        if (std::abs(delta) > 1e-6f) {
            transform.SetRotation(glm::angleAxis(delta, Vec3(0, 0, 1)) * rotation);
        }
        writingBack_ = nullptr;
        rigidbody->syncedVersion_ = transform.Version();
        // These colliders share the transform just written, so their version is raised with it and
        // the next sync does not see a move. Colliders on child objects are left to the local
        // comparison in SyncCollider.
        for (Collider2D* collider : rigidbody->colliders_) {
            if (&collider->GetObject() == &rigidbody->GetObject()) {
                collider->builtVersion_ = rigidbody->syncedVersion_;
            }
        }
    }
}

bool Physics2DSystem::Usable(const Collider2D& collider) const {
    return collider.registered_ && !collider.IsDestroyed() && collider.IsActiveAndEnabled();
}

// Builds the full list of overlapping pairs and compares it with that of the last step to find
// what began and what ended. It runs even without triggers while ownPairs_ has entries, as those
// pairs are still owed an exit.
void Physics2DSystem::FindKinematicTriggerPairs() {
    // Box2D makes no contact unless one body is dynamic; trigger pairs of other bodies are found here, among the
    // triggers the last sync saw.
    if (triggers_.empty() && ownPairs_.empty()) {
        return;
    }
    std::vector<std::pair<Collider2D*, Collider2D*>>& current = currentPairs_;
    current.clear();
    QueryCollector query(queryFound_);
    for (Collider2D* trigger : triggers_) {
        // A dynamic trigger is left out because Box2D makes its contacts, and the Listener would
        // report the same pair a second time.
        if (!trigger->isTrigger_ || trigger->body_ == nullptr || trigger->body_->GetType() == b2_dynamicBody ||
            !trigger->body_->IsEnabled()) {
            continue;
        }
        for (b2Fixture* fixture : trigger->fixtures_) {
            query.found.clear();
            world_->QueryAABB(&query, fixture->GetAABB(0));
            for (b2Fixture* other : query.found) {
                Collider2D* collider = ColliderOf(other);
                // Dynamic partners are left to Box2D for the same reason. At least one side needs
                // a rigid body, so two static areas that overlap stay silent, and the parts of one
                // body do not trigger each other.
                if (collider == trigger || other->GetBody() == fixture->GetBody() ||
                    other->GetBody()->GetType() == b2_dynamicBody ||
                    (!HasRigidbody(*trigger) && !HasRigidbody(*collider)) ||
                    !layers_.LayersCollide(trigger->builtLayer_, collider->builtLayer_)) {
                    continue;
                }
                // The tree query compares padded bounding boxes, so a fixture found there may
                // still be clear of the trigger; the real shapes decide.
                if (!b2TestOverlap(fixture->GetShape(), 0, other->GetShape(), 0, fixture->GetBody()->GetTransform(),
                                   other->GetBody()->GetTransform())) {
                    continue;
                }
                // Two triggers that overlap find each other from both sides, and colliders with
                // several fixtures find a partner more than once. With the lower sequence first
                // such repeats are equal, stand side by side after the sort and are removed by
                // unique.
                if (trigger->sequence_ < collider->sequence_) {
                    current.emplace_back(trigger, collider);
                } else {
                    current.emplace_back(collider, trigger);
                }
            }
        }
    }
    auto bySequence = [](const std::pair<Collider2D*, Collider2D*>& x, const std::pair<Collider2D*, Collider2D*>& y) {
        return std::tie(x.first->sequence_, x.second->sequence_) < std::tie(y.first->sequence_, y.second->sequence_);
    };
    std::sort(current.begin(), current.end(), bySequence);
    current.erase(std::unique(current.begin(), current.end()), current.end());
    auto addEvent = [this](const std::pair<Collider2D*, Collider2D*>& pair, bool begin) {
        Event event;
        event.a = pair.first;
        event.b = pair.second;
        event.trigger = true;
        event.begin = begin;
        event.order = events_.size();
        events_.push_back(event);
    };
    size_t i = 0;
    size_t j = 0;
    // Both lists are sorted alike and walked together: a pair only in the old one has ended, a
    // pair only in the new one has begun, and a pair in both is passed over. With (1, 2) and (1,
    // 3) in ownPairs_ and (1, 3) and (2, 4) in current, the events are an exit for (1, 2) and an
    // enter for (2, 4).
    while (i < ownPairs_.size() || j < current.size()) {
        if (j == current.size() || (i < ownPairs_.size() && bySequence(ownPairs_[i], current[j]))) {
            addEvent(ownPairs_[i++], false);
        } else if (i == ownPairs_.size() || bySequence(current[j], ownPairs_[i])) {
            addEvent(current[j++], true);
        } else {
            ++i;
            ++j;
        }
    }
    // The new list is what the next step compares with, and the old one stays behind for its
    // memory.
    ownPairs_.swap(current);
}

// Calls the hooks for the recorded events once the step is over and the transforms are written.
// Events go by the older collider's sequence, then the younger one's, then the order of recording.
// Within one event the receivers of a hear of it before those of b.
void Physics2DSystem::Dispatch() {
    if (events_.empty()) {
        return;
    }
    // A hook that steps the world by hand dispatches with lists of its own.
    std::vector<Event> nestedEvents;
    std::vector<Component*> nestedReceivers;
    const bool nested = inDispatch_;
    std::vector<Event>& events = nested ? nestedEvents : dispatching_;
    events.clear();
    // events_ is emptied before the first hook, so a nested Simulate fills it afresh without
    // touching the events walked here. Sharing dispatching_ or receivers_ with that nested call
    // would overwrite lists the outer loops are still reading.
    events.swap(events_);
    inDispatch_ = true;
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return std::tie(x.a->sequence_, x.b->sequence_, x.order) < std::tie(y.a->sequence_, y.b->sequence_, y.order);
    });
    std::vector<Component*>& receivers = nested ? nestedReceivers : receivers_;
    for (const Event& event : events) {
        Collider2D& a = *event.a;
        Collider2D& b = *event.b;
        auto alive = [&] { return Usable(a) && Usable(b); };
        auto deliver = [&](Collider2D& self, const char* where, auto&& call) {
            DeliverContact(self.GetObject(), self.attached_ != nullptr ? &self.attached_->GetObject() : nullptr,
                           receivers, where, alive, call);
        };
        // Hooks of an earlier event may have disabled or destroyed one of the two, and then
        // neither side hears of this event.
        if (!alive()) {
            continue;
        }
        if (event.trigger) {
            const char* where = event.begin ? "OnTriggerEnter2D" : "OnTriggerExit2D";
            auto hook = [&](Collider2D& other) {
                return [&other, &event](Component& c) {
                    if (event.begin) {
                        c.OnTriggerEnter2D(other);
                    } else {
                        c.OnTriggerExit2D(other);
                    }
                };
            };
            deliver(a, where, hook(b));
            deliver(b, where, hook(a));
            continue;
        }
        const char* where = event.begin ? "OnCollisionEnter2D" : "OnCollisionExit2D";
        auto make = [&](Collider2D& self, Collider2D& other, bool selfIsA) {
            Collision2D collision;
            collision.collider = &other;
            collision.rigidbody = other.attached_;
            collision.otherCollider = &self;
            // event.normal points from a towards b, but each side is told the direction from the
            // other towards itself, so a gets the opposite sign. The velocities below follow the
            // same view: with a moving at (3, 0) and b at (1, 0), a is told (2, 0) and b is told
            // (-2, 0).
            const b2Vec2 normal = selfIsA ? -event.normal : event.normal;
            collision.normal = FromB2(normal);
            for (int i = 0; i < event.pointCount; ++i) {
                collision.contacts.push_back({FromB2(event.points[i]), collision.normal});
            }
            const b2Vec2 relative = selfIsA ? event.velocityA - event.velocityB : event.velocityB - event.velocityA;
            collision.relativeVelocity = FromB2(relative);
            return collision;
        };
        const Collision2D forA = make(a, b, true);
        deliver(a, where, [&](Component& c) { event.begin ? c.OnCollisionEnter2D(forA) : c.OnCollisionExit2D(forA); });
        // Made only after the hooks of a have run, so that it carries the rigid body a is attached
        // to by then.
        const Collision2D forB = make(b, a, false);
        deliver(b, where, [&](Component& c) { event.begin ? c.OnCollisionEnter2D(forB) : c.OnCollisionExit2D(forB); });
    }
    // Puts back the outer state, so a nested dispatch leaves the flag true for the one around it.
    inDispatch_ = nested;
}

// One whole step, whose order matters. The sync comes first so that Box2D steps the scene as it is
// now, and moves follow it because a sync can still place bodies. The hooks run last, when
// velocities and transforms are final and the world may be changed again. A time of zero, or
// below, does nothing and calls no hooks.
void Physics2DSystem::Simulate(float seconds) {
    if (seconds <= 0) {
        return;
    }
    lastStep_ = seconds;
    SyncTransforms();
    ApplyMoves(seconds);
    stepping_ = true;
    // Iteration counts of zero or less are raised to one, so the solver runs at least once.
    world_->Step(seconds, std::max(1, velocityIterations), std::max(1, positionIterations));
    stepping_ = false;
    RestoreAfterMoves();
    WriteBackTransforms();
    FindKinematicTriggerPairs();
    Dispatch();
}

void Physics2DSystem::OnFixedStep(World& world, float fixedDeltaTime) {
    (void)world;
    Simulate(fixedDeltaTime);
}

void Physics2DSystem::OnSceneUnload(World& world) {
    (void)world;
    // Events still waiting hold bare pointers to colliders that may go with the scene.
    events_.clear();
}

// Reads the live layer and trigger flag, so a query honours a change even before a sync has
// carried it to the fixtures.
bool Physics2DSystem::Queryable(const Collider2D* collider, LayerMask mask) const {
    return collider != nullptr && Usable(*collider) && (mask & LayerBit(collider->GetObject().layer)) != 0 &&
           (queriesHitTriggers || !collider->isTrigger_);
}

// The coarse first half of a query: colliders with a fixture whose bounding box meets the area,
// each listed once and in creation order. Callers sync beforehand and test the shapes afterwards.
// The corners may come in any order, which suits casts that run to the left or down.
std::vector<Collider2D*> Physics2DSystem::CandidatesIn(Vec2 lower, Vec2 upper, LayerMask mask) {
    QueryCollector query;
    b2AABB box;
    box.lowerBound = ToB2(glm::min(lower, upper));
    box.upperBound = ToB2(glm::max(lower, upper));
    world_->QueryAABB(&query, box);
    std::vector<Collider2D*> found;
    for (b2Fixture* fixture : query.found) {
        Collider2D* collider = ColliderOf(fixture);
        if (Queryable(collider, mask)) {
            found.push_back(collider);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Collider2D* x, const Collider2D* y) { return x->sequence_ < y->sequence_; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<Collider2D*> Physics2DSystem::OverlapPointAll(Vec2 point, LayerMask layerMask) {
    SyncChanged();
    std::vector<Collider2D*> found;
    // The small square only gathers candidates; TestPoint then decides on the exact point. One
    // fixture that holds the point is enough, and the break keeps the collider from being listed
    // twice.
    for (Collider2D* collider : CandidatesIn(point - Vec2(1e-4f), point + Vec2(1e-4f), layerMask)) {
        for (b2Fixture* fixture : collider->fixtures_) {
            if (fixture->TestPoint(ToB2(point))) {
                found.push_back(collider);
                break;
            }
        }
    }
    return found;
}

// Of several colliders at the point, the one created first is returned.
Collider2D* Physics2DSystem::OverlapPoint(Vec2 point, LayerMask layerMask) {
    const std::vector<Collider2D*> found = OverlapPointAll(point, layerMask);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2DSystem::OverlapCircleAll(Vec2 center, float radius, LayerMask layerMask) {
    SyncChanged();
    std::vector<Collider2D*> found;
    // The negated comparison also refuses NaN, for which radius >= 0 is false.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::Error("OverlapCircle: radius must be a finite number >= 0");
        return found;
    }
    b2CircleShape circle;
    // A radius of 0 is allowed and becomes a tiny circle, which in effect tests the centre point.
    circle.m_radius = std::max(radius, 1e-6f);
    b2Transform at;
    at.Set(ToB2(center), 0);
    const Vec2 reach(circle.m_radius);
    for (Collider2D* collider : CandidatesIn(center - reach, center + reach, layerMask)) {
        for (b2Fixture* fixture : collider->fixtures_) {
            if (b2TestOverlap(&circle, 0, fixture->GetShape(), 0, at, fixture->GetBody()->GetTransform())) {
                found.push_back(collider);
                break;
            }
        }
    }
    return found;
}

Collider2D* Physics2DSystem::OverlapCircle(Vec2 center, float radius, LayerMask layerMask) {
    const std::vector<Collider2D*> found = OverlapCircleAll(center, radius, layerMask);
    return found.empty() ? nullptr : found.front();
}

namespace {

// Without a usable direction or length a cast becomes an overlap test at its origin. Both
// comparisons are negated so that NaN ends up here too and is never normalized.
bool IsPointCast(Vec2 direction, float distance) {
    return !(glm::length(direction) > 1e-6f) || !(distance > 0);
}

// Nearest first; equally near hits in the order their colliders were made, so casts are repeatable.
void SortHits(std::vector<RaycastHit2D>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        return x.distance < y.distance || (x.distance == y.distance && x.collider->Sequence() < y.collider->Sequence());
    });
}

// Colliders a cast starts in are hit at its origin, facing back along it.
void AddHitsAtStart(const std::vector<Collider2D*>& inside, Vec2 origin, Vec2 unit, std::vector<RaycastHit2D>& hits) {
    for (Collider2D* collider : inside) {
        RaycastHit2D hit;
        hit.collider = collider;
        hit.point = hit.centroid = origin;
        hit.normal = -unit;
        hits.push_back(hit);
    }
}

} // namespace

// Lists the colliders around the origin first and then those along the ray by distance, so the
// first entry is what Raycast returns. A collider appears once at most, with its nearest hit.
std::vector<RaycastHit2D> Physics2DSystem::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                      LayerMask layerMask) {
    std::vector<RaycastHit2D> hits;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) {
        Log::Error("Raycast: the origin is not a finite point");
        return hits;
    }
    const bool pointCast = IsPointCast(direction, distance);
    const Vec2 unit = pointCast ? Vec2(0, 0) : glm::normalize(direction);
    std::vector<Collider2D*> inside;
    // OverlapPointAll syncs by itself, so only the other branch has to do it before the cast. A
    // point cast looks here even with queriesStartInColliders off, as it has nothing else to find.
    if (pointCast || queriesStartInColliders) {
        inside = OverlapPointAll(origin, layerMask);
        AddHitsAtStart(inside, origin, unit, hits);
    } else {
        SyncChanged();
    }
    if (pointCast) {
        return hits;
    }
    // Keeps an infinite distance from producing an end point that is not finite. Fractions refer
    // to this length: with 20 units, a fraction of 0.25 gives a hit distance of 5.
    const float length = std::min(distance, 1e6f);
    RayCollector rays;
    world_->RayCast(&rays, ToB2(origin), ToB2(origin + unit * length));
    std::vector<RaycastHit2D> along;
    for (const RayCollector::Hit& raw : rays.hits) {
        Collider2D* collider = ColliderOf(raw.fixture);
        // A collider already reported at the start must not come up again with another of its
        // surfaces.
        if (!Queryable(collider, layerMask) || std::find(inside.begin(), inside.end(), collider) != inside.end()) {
            continue;
        }
        // A collider with several fixtures can be hit once for each of them; a nearer hit replaces
        // the one already kept.
        auto existing =
            std::find_if(along.begin(), along.end(), [&](const RaycastHit2D& h) { return h.collider == collider; });
        if (existing != along.end() && existing->fraction <= raw.fraction) {
            continue;
        }
        RaycastHit2D hit;
        hit.collider = collider;
        hit.point = hit.centroid = FromB2(raw.point);
        hit.normal = FromB2(raw.normal);
        hit.fraction = raw.fraction;
        hit.distance = raw.fraction * length;
        if (existing != along.end()) {
            *existing = hit;
        } else {
            along.push_back(hit);
        }
    }
    SortHits(along);
    hits.insert(hits.end(), along.begin(), along.end());
    return hits;
}

// When nothing is hit the result is a default RaycastHit2D, whose null collider tells the caller
// so.
RaycastHit2D Physics2DSystem::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask layerMask) {
    const std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

// Follows the pattern of RaycastAll with a circle in place of the point. Box2D's world offers no
// such cast, so candidates come from the box around the whole sweep and their fixtures are then
// cast against one by one.
std::vector<RaycastHit2D> Physics2DSystem::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                         LayerMask layerMask) {
    std::vector<RaycastHit2D> hits;
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) {
        Log::Error("CircleCast: needs a finite origin and a finite radius >= 0");
        return hits;
    }
    const bool pointCast = IsPointCast(direction, distance);
    const Vec2 unit = pointCast ? Vec2(0, 0) : glm::normalize(direction);
    std::vector<Collider2D*> inside;
    if (pointCast || queriesStartInColliders) {
        inside = OverlapCircleAll(origin, radius, layerMask);
        AddHitsAtStart(inside, origin, unit, hits);
    } else {
        SyncChanged();
    }
    if (pointCast) {
        return hits;
    }
    const float length = std::min(distance, 1e6f);
    const Vec2 end = origin + unit * length;
    // Box2D gives polygons a thin skin of b2_polygonRadius. The box grows by it as well, so that a
    // shape the circle meets only at its skin is still a candidate.
    const Vec2 reach(radius + b2_polygonRadius);
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 1e-6f);
    std::vector<RaycastHit2D> along;
    for (Collider2D* collider : CandidatesIn(glm::min(origin, end) - reach, glm::max(origin, end) + reach, layerMask)) {
        if (std::find(inside.begin(), inside.end(), collider) != inside.end()) {
            continue;
        }
        RaycastHit2D best;
        for (b2Fixture* fixture : collider->fixtures_) {
            b2ShapeCastInput input;
            // The fixture is shape A and stays still, while the circle is shape B and makes the
            // whole move. lambda is therefore the fraction of the sweep at which the two meet.
            input.proxyA.Set(fixture->GetShape(), 0);
            input.proxyB.Set(&circle, 0);
            input.transformA = fixture->GetBody()->GetTransform();
            input.transformB.Set(ToB2(origin), 0);
            input.translationB = ToB2(unit * length);
            b2ShapeCastOutput output;
            if (!b2ShapeCast(&output, &input) || output.lambda > 1.0f) {
                continue;
            }
            if (best.collider == nullptr || output.lambda < best.fraction) {
                best.collider = collider;
                best.fraction = output.lambda;
                best.distance = output.lambda * length;
                best.point = FromB2(output.point);
                best.normal = FromB2(output.normal);
                // point lies on the touched surface, whereas centroid is the centre of the circle
                // at that moment. For a cast along x from (0, 0) with radius 0.5, length 10 and a
                // wall at x = 3, lambda is about 0.25, which gives a distance of 2.5, a centroid
                // of (2.5, 0) and a point near (3, 0).
                best.centroid = origin + unit * best.distance;
            }
        }
        if (best.collider != nullptr) {
            along.push_back(best);
        }
    }
    // Only the hits along the way are sorted; those at the start stay in front of them in creation
    // order.
    SortHits(along);
    hits.insert(hits.end(), along.begin(), along.end());
    return hits;
}

RaycastHit2D Physics2DSystem::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                         LayerMask layerMask) {
    const std::vector<RaycastHit2D> hits = CircleCastAll(origin, radius, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

} // namespace engine
