/*
 * Runs the 2D physics system in a headless world and checks it from two sides: the contact log
 * filled by probes, and the answers of ray, point and circle queries. The fixture steps the host
 * at 0.02 seconds a frame, so 50 steps are one second of motion. Tests build objects, change them,
 * step, and compare positions, hooks or hits; several query before stepping to show that a change
 * is visible at once. The last part hashes a simulated pile twice to check that it repeats
 * exactly.
 */
#include "engine/host/headless_host.h"
#include "engine/physics/contact_probe.h"
#include "engine/physics/physics2d_system.h"
#include "engine/physics/register_physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::EdgeCollider2D;
using engine::Object;
using engine::Physics2DSystem;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vec2;
using engine::Vec3;
using test::ContactProbe;
using test::Contacts;

// Looks for one exact entry wherever it stands in the log. Tests that care about order compare the
// whole vector instead.
bool Has(const std::string& entry) {
    return std::find(Contacts().begin(), Contacts().end(), entry) != Contacts().end();
}

class Physics2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterPhysics(registry);
        Restart();
    }
    /// A fresh world (for tables of cases that each need one).
    void Restart() {
        // The old host is reset explicitly, since assigning a new one directly would build the
        // second world while the first still existed.
        Contacts().clear();
        host.reset();
        engine::HeadlessOptions options;
        options.frameSeconds = 0.02f; // one fixed step per frame
        host = std::make_unique<engine::HeadlessHost>(registry, options);
    }
    // The log outlives the fixture, so entries left here would show up in whichever test runs
    // next.
    void TearDown() override { Contacts().clear(); }

    engine::World& world() { return host->GetWorld(); }
    Physics2DSystem& physics() { return world().GetSystem<Physics2DSystem>(); }

    /// A box at a position, with an optional body type, a trigger flag and a contact probe.
    Object& Box(const std::string& name, Vec2 at, std::optional<RigidbodyType2D> type, bool trigger = false,
                Vec2 size = {1, 1}) {
        Object& object = world().CreateObject(name);
        object.GetTransform().SetPosition(Vec3(at, 0));
        // Without a type the object gets no Rigidbody2D at all, which is not the same as a Static
        // one: in the pair table a static body with a trigger is reported against a plain
        // collider, while a bodiless trigger is not.
        if (type) {
            object.AddComponent<Rigidbody2D>()->SetBodyType(*type);
        }
        auto* box = object.AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        // The probe goes on every box made here, so a contact between two of them is logged once
        // from each side.
        object.AddComponent<ContactProbe>();
        return object;
    }

    // Declared before the host so that it is destroyed after it.
    engine::Registry registry;
    engine::LogCapture log;
    std::unique_ptr<engine::HeadlessHost> host;
};

struct PairCase {
    const char* name;
    std::optional<RigidbodyType2D> typeA;
    bool triggerA;
    std::optional<RigidbodyType2D> typeB;
    bool triggerB;
    const char* expected; // "Trigger", "Collision" or "" for no hook
};

TEST_F(Physics2DTest, BodyTypePairsFireTheExpectedHooksOnBothObjects) {
    const auto D = RigidbodyType2D::Dynamic;
    const auto K = RigidbodyType2D::Kinematic;
    const auto S = RigidbodyType2D::Static;
    const std::optional<RigidbodyType2D> none;
    // The rows follow three rules. If either collider is a trigger the hook is a trigger hook, and
    // then at least one side needs a Rigidbody2D, of whichever type. If neither is a trigger, at
    // least one side must be dynamic. Otherwise nothing is reported: two kinematic solids stay
    // silent, but making one of them a trigger is enough to be told.
    const PairCase cases[] = {
        {"dynamic vs collider", D, false, none, false, "Collision"},
        {"dynamic vs dynamic", D, false, D, false, "Collision"},
        {"dynamic vs kinematic", D, false, K, false, "Collision"},
        {"dynamic vs static body", D, false, S, false, "Collision"},
        {"dynamic vs trigger collider", D, false, none, true, "Trigger"},
        {"dynamic trigger vs dynamic", D, true, D, false, "Trigger"},
        {"kinematic vs collider", K, false, none, false, ""},
        {"kinematic vs static body", K, false, S, false, ""},
        {"kinematic vs kinematic", K, false, K, false, ""},
        {"kinematic vs trigger collider", K, false, none, true, "Trigger"},
        {"kinematic trigger vs collider", K, true, none, false, "Trigger"},
        {"kinematic vs kinematic trigger", K, false, K, true, "Trigger"},
        {"kinematic trigger vs kinematic trigger", K, true, K, true, "Trigger"},
        {"static body trigger vs collider", S, true, none, false, "Trigger"},
        {"trigger collider vs collider", none, true, none, false, ""},
        {"trigger collider vs trigger collider", none, true, none, true, ""},
    };
    // Without gravity a dynamic box does not fall out of the overlap, so the teleport alone ends
    // the pair.
    physics().SetGravity({0, 0});
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        Contacts().clear();
        Object& a = Box("A", {0, 0}, c.typeA, c.triggerA);
        // A covers x from -0.5 to 0.5 and B from 0 to 1, so the pair overlaps by half a unit from
        // the start.
        Object& b = Box("B", {0.5f, 0}, c.typeB, c.triggerB);
        // The second step is there to show that a lasting overlap is not reported as a new enter.
        host->Step(2);
        const std::string hook = c.expected;
        if (hook.empty()) {
            // The message is evaluated only when the check fails, that is when the log has an
            // entry, so front() is not reached on an empty vector.
            EXPECT_TRUE(Contacts().empty()) << Contacts().front();
        } else {
            EXPECT_TRUE(Has("A." + hook + "Enter:B"));
            EXPECT_TRUE(Has("B." + hook + "Enter:A"));
            // The exact count rules out repeated entries and hooks of the other kind.
            EXPECT_EQ(Contacts().size(), 2u);
            // Teleport apart: the pair ends with one exit on each side.
            a.GetTransform().SetPosition({-50, 0, 0});
            host->Step(2);
            EXPECT_TRUE(Has("A." + hook + "Exit:B"));
            EXPECT_TRUE(Has("B." + hook + "Exit:A"));
            // The log was not cleared in between: two enters and two exits.
            EXPECT_EQ(Contacts().size(), 4u);
        }
        world().DestroyImmediate(a);
        world().DestroyImmediate(b);
        // One step without the pair settles its removal before the next row; whatever that logs is
        // dropped by the clear at the top of the loop.
        host->Step(1);
    }
}

TEST_F(Physics2DTest, HooksRunInCreationOrderAndADestroyedObjectGetsNothingMore) {
    physics().SetGravity({0, 0});
    Object& first = Box("First", {0, 0}, RigidbodyType2D::Dynamic);
    Object& second = Box("Second", {0, 0.2f}, RigidbodyType2D::Dynamic);
    Box("Area", {0, 0}, std::nullopt, true, {4, 4});
    // First's hook destroys Second while the step's other contacts with Second are still queued.
    first.GetComponent<ContactProbe>()->onEnter = [&](Object& other) {
        if (other.name == "Area") {
            // Destroy is called from within a hook, while the step is still handing out contacts.
            // Area's own hook for First must still run after it, but the contact between Second
            // and Area must not be delivered to either of them.
            world().Destroy(second);
        }
    };
    host->Step(1);
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"First.CollisionEnter:Second", "Second.CollisionEnter:First",
                                                    "First.TriggerEnter:Area", "Area.TriggerEnter:First"}));
    Contacts().clear();
    host->Step(3);
    // Destroying Second produces no exit hooks, neither for First nor for Area.
    EXPECT_TRUE(Contacts().empty());
    EXPECT_EQ(physics().OverlapPointAll({0, 0.2f}).size(), 2u); // First and Area; Second is gone
}

TEST_F(Physics2DTest, AHookMayDestroyOrSwitchOffTheOtherObjectBeforeItHearsOfTheContact) {
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        Contacts().clear();
        // Hunter is created first and so hears of the contact first; by the time Prey's turn comes
        // it is destroyed or inactive, and its entry must be missing.
        Object& hunter = Box("Hunter", {0, 0}, RigidbodyType2D::Kinematic);
        Object& prey = Box("Prey", {0, 0}, std::nullopt, true);
        // A plain reference would dangle after the destroying round, so a Ref is kept that can be
        // asked whether Prey still exists.
        const engine::Ref<Object> preyRef(&prey);
        hunter.GetComponent<ContactProbe>()->onEnter = [&](Object& other) {
            destroy ? world().Destroy(other) : other.SetActive(false);
        };
        host->Step(2);
        EXPECT_EQ(Contacts(), (std::vector<std::string>{"Hunter.TriggerEnter:Prey"}));
        world().DestroyImmediate(hunter);
        if (Object* left = preyRef.Get()) { // a destroyed prey is gone from memory by now
            // In the deactivating round Prey is still there and has to be removed by hand, or it
            // would remain for later steps.
            world().DestroyImmediate(*left);
        }
        host->Step(1);
    }
}

// Throws out of the trigger enter hook, to show what the dispatch does with an exception from game
// code.
class ThrowingProbe : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D&) override { throw std::runtime_error("bad contact"); }
};

TEST_F(Physics2DTest, AnExceptionInAHookIsReportedAndTheOtherHooksStillRun) {
    Object& a = Box("A", {0, 0}, RigidbodyType2D::Kinematic, true);
    // A now carries two components that receive the same hook, the recording probe and the
    // throwing one.
    a.AddComponent<ThrowingProbe>();
    Box("B", {0, 0}, std::nullopt);
    host->Step(1);
    // One throw gives exactly one logged error, and both probes are still called, including the
    // one on the other object.
    EXPECT_EQ(log.ErrorCount(), 1u);
    EXPECT_TRUE(log.ContainsSubstring("bad contact"));
    EXPECT_TRUE(Has("A.TriggerEnter:B"));
    EXPECT_TRUE(Has("B.TriggerEnter:A"));
}

TEST_F(Physics2DTest, IgnoredLayerPairsNeverTouch) {
    physics().SetGravity({0, 0});
    Object& a = Box("A", {0, 0}, RigidbodyType2D::Dynamic);
    Object& b = Box("B", {0.5f, 0}, RigidbodyType2D::Dynamic, true);
    // The layers are set after the colliders were added but before the first step, so the filter
    // has to use the layers as they stand at that step.
    a.layer = 8;
    b.layer = 9;
    physics().IgnoreLayerCollision(8, 9);
    host->Step(2);
    EXPECT_TRUE(Contacts().empty());
    // The pair is given in the opposite order to show that it is symmetric. The boxes have not
    // moved and still overlap, so lifting the rule alone must bring the enter hooks.
    physics().IgnoreLayerCollision(9, 8, false);
    host->Step(2);
    EXPECT_TRUE(Has("A.TriggerEnter:B"));
    EXPECT_TRUE(physics().Layers().LayersCollide(8, 9));
    EXPECT_FALSE(physics().Layers().LayersCollide(8, 32));
}

// One query and the names it should return, nearest first; an empty list means that nothing is
// hit.
struct QueryCase {
    const char* name;
    Vec2 origin;
    Vec2 direction;
    float distance;
    engine::LayerMask mask;
    std::vector<std::string> expected; // hit objects in order
};

TEST_F(Physics2DTest, RayCastsAndPointQueriesFollowDistanceLayersAndTriggers) {
    // Along the x axis Area covers -6 to -4, Solid -1 to 1, Ball 4 to 6, and Line stands at 10.
    // Hidden covers y from 4 to 6 above Solid, on the layer that the default mask leaves out.
    Box("Solid", {0, 0}, std::nullopt, false, {2, 2});
    Box("Area", {-5, 0}, std::nullopt, true, {2, 2});
    Box("Hidden", {0, 5}, std::nullopt, false, {2, 2}).layer = engine::PhysicsLayers::kIgnoreRaycastLayer;
    Object& ball = world().CreateObject("Ball");
    ball.GetTransform().SetPosition({5, 0, 0});
    ball.AddComponent<CircleCollider2D>()->SetRadius(1);
    Object& line = world().CreateObject("Line");
    line.AddComponent<EdgeCollider2D>()->SetPoints({{10, -1}, {10, 1}});
    const auto all = engine::PhysicsLayers::kAllLayers;
    const auto standard = engine::PhysicsLayers::kDefaultRaycastLayers;
    // From x = -10 the first face, Area's at -6, is 4 away, so 3.9 misses it. With direction 0.1
    // and distance 4.5 the ray still reaches Area, which shows that the distance is in world units
    // and not a multiple of the direction. A zero direction turns the query into a point test and
    // the distance no longer matters: 100 finds just the box around the point.
    const QueryCase cases[] = {
        {"along x through everything", {-10, 0}, {1, 0}, 100, standard, {"Area", "Solid", "Ball", "Line"}},
        {"too short", {-10, 0}, {1, 0}, 3.9f, standard, {}},
        {"unnormalised direction", {-10, 0}, {0.1f, 0}, 4.5f, standard, {"Area"}},
        {"mask without layer 0", {-10, 0}, {1, 0}, 100, 1u << 8, {}},
        {"up through the hidden layer", {0, -10}, {0, 1}, 100, standard, {"Solid"}},
        {"up with every layer", {0, -10}, {0, 1}, 100, all, {"Solid", "Hidden"}},
        {"starting inside", {0, 0}, {1, 0}, 100, standard, {"Solid", "Ball", "Line"}},
        {"zero length in a box", {0.5f, 0.5f}, {0, 0}, 100, standard, {"Solid"}},
        {"zero direction in a circle", {5.5f, 0}, {0, 0}, 0, standard, {"Ball"}},
        {"zero length on the hidden layer", {0, 5}, {0, 0}, 0, standard, {}},
        {"zero length in empty space", {20, 20}, {0, 0}, 0, all, {}},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        // Starts below zero so that a first hit at distance 0 passes the ordering check.
        float last = -1;
        for (const engine::RaycastHit2D& hit : physics().RaycastAll(c.origin, c.direction, c.distance, c.mask)) {
            names.push_back(hit.collider->GetObject().name);
            EXPECT_GE(hit.distance, last);
            last = hit.distance;
        }
        EXPECT_EQ(names, c.expected);
        // The single cast has to agree with the front of the full list. A result without a hit
        // converts to false and its collider is not read.
        const engine::RaycastHit2D first = physics().Raycast(c.origin, c.direction, c.distance, c.mask);
        EXPECT_EQ(first ? first.collider->GetObject().name : "", c.expected.empty() ? "" : c.expected.front());
    }
    // The mask ends up with every bit set: ~1 clears bit 0 and the | puts it back. The ray meets
    // Area's left face at x = -6 after 4 units, and the normal points back towards the origin of
    // the ray.
    const engine::RaycastHit2D hit = physics().Raycast({-10, 0}, {1, 0}, 100, ~(1u << 0) | 1u);
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
    EXPECT_NEAR(hit.point.x, -6.0f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    // With triggers left out, the same ray passes through Area and stops at Solid, and the point
    // query at Area's centre finds nothing.
    physics().queriesHitTriggers = false;
    EXPECT_EQ(physics().Raycast({-10, 0}, {1, 0}).collider->GetObject().name, "Solid");
    EXPECT_EQ(physics().OverlapPoint({-5, 0}), nullptr);
    physics().queriesHitTriggers = true;
    EXPECT_EQ(physics().OverlapPoint({-5, 0})->GetObject().name, "Area");
    EXPECT_EQ(physics().OverlapPoint({0, 5})->GetObject().name, "Hidden"); // point queries default to all layers
    // Ball's centre is at 5 with radius 1, so its edge at 6 lies between the two points.
    EXPECT_TRUE(ball.GetComponent<CircleCollider2D>()->OverlapPoint({5.9f, 0}));
    EXPECT_FALSE(ball.GetComponent<CircleCollider2D>()->OverlapPoint({6.1f, 0}));
}

TEST_F(Physics2DTest, CircleCastsSweepOrReportOverlapsForAZeroDirection) {
    Box("Solid", {0, 0}, std::nullopt, false, {2, 2});
    Object& line = world().CreateObject("Line");
    // Solid's right face is at x = 1 and this line stands at x = 4, a gap of 3 in which a circle
    // of radius 1 can fit without touching either.
    line.AddComponent<EdgeCollider2D>()->SetPoints({{4, -3}, {4, 3}});
    // A zero direction asks what overlaps the circle itself.
    EXPECT_EQ(physics().CircleCast({1.9f, 0}, 1, {0, 0}, 0).collider->GetObject().name, "Solid");
    // The circle covers x from 1.1 to 3.1 and so clears Solid by 0.1 and Line by 0.9.
    EXPECT_FALSE(physics().CircleCast({2.1f, 0}, 1, {0, 0}, 0));
    EXPECT_EQ(physics().CircleCast({3.5f, 0}, 1, {0, 0}, 0).collider->GetObject().name, "Line");
    // A radius of 2 around 2.5 covers 0.5 to 4.5 and reaches both objects.
    EXPECT_EQ(physics().OverlapCircleAll({2.5f, 0}, 2).size(), 2u);
    // The circle touches Solid's face at x = -1 when its centre is at -1.5, which is 8.5 from the
    // start. The centroid is that centre position, not the point of touch.
    const engine::RaycastHit2D swept = physics().CircleCast({-10, 0.5f}, 0.5f, {1, 0}, 100);
    ASSERT_TRUE(swept);
    EXPECT_EQ(swept.collider->GetObject().name, "Solid");
    EXPECT_NEAR(swept.distance, 8.5f, 0.03f);
    EXPECT_NEAR(swept.centroid.x, -1.5f, 0.03f);
    // The sweep goes on past Solid and also collects Line behind it.
    EXPECT_EQ(physics().CircleCastAll({-10, 0}, 0.5f, {1, 0}, 100).size(), 2u);
    // A negative radius gives an empty result and a log message that names the call.
    EXPECT_TRUE(physics().CircleCastAll({0, 0}, -1, {1, 0}, 1).empty());
    EXPECT_TRUE(log.ContainsSubstring("CircleCast"));
}

TEST_F(Physics2DTest, EdgePointsCanBeReplacedAtAnyTime) {
    Object& trail = world().CreateObject("Trail");
    auto* edge = trail.AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-1, 0}, {1, 0}});
    // Casts straight up from y = -5 to 5, so it crosses the edge at whatever height below 5 it
    // lies.
    auto hitAt = [&](float x) { return physics().Raycast({x, -5}, {0, 1}, 10); };
    EXPECT_TRUE(hitAt(0));
    EXPECT_FALSE(hitAt(3));
    // A new list replaces the old one as a whole, and the following ray sees it without a step in
    // between.
    edge->SetPoints({{-1, 0}, {1, 0}, {4, 0}});
    EXPECT_TRUE(hitAt(3));
    edge->SetPoints({{10, 2}, {12, 2}});
    EXPECT_FALSE(hitAt(0));
    const engine::RaycastHit2D moved = hitAt(11);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved.point.y, 2.0f, 0.02f);
    // One point makes no segment, so the collider is left with nothing to hit, neither at the new
    // point nor at its previous place.
    edge->SetPoints({{0, 0}});
    EXPECT_FALSE(hitAt(0));
    EXPECT_FALSE(hitAt(11));
    // A dynamic ball lands on a line built after it started falling.
    Object& ball = world().CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 3, 0});
    ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    ball.AddComponent<ContactProbe>();
    // A tenth of a second: the ball is falling but still close to its start at y = 3 when the line
    // appears.
    host->Step(5);
    edge->SetPoints({{-5, 0}, {5, 0}});
    host->Step(100);
    EXPECT_TRUE(Has("Ball.CollisionEnter:Trail"));
    // Resting on the line at y = 0 puts the centre one radius, 0.25, above it.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.05f);
    // The contact normal points from the other collider towards the receiver.
    EXPECT_NEAR(ball.GetComponent<ContactProbe>()->lastNormal.y, 1.0f, 1e-3f);
    EXPECT_GE(ball.GetComponent<ContactProbe>()->lastContactCount, 1u);
}

TEST_F(Physics2DTest, CollidersSwitchedOffOrAddedLaterLeaveAndJoinTheWorld) {
    Object& area = Box("Area", {0, 0}, std::nullopt, true, {4, 4});
    Object& mover = Box("Mover", {0, 0}, RigidbodyType2D::Kinematic);
    auto* box = area.GetComponent<BoxCollider2D>();
    host->Step(1);
    EXPECT_TRUE(Has("Mover.TriggerEnter:Area"));
    Contacts().clear();
    // Queries notice this at once; no step is needed before the next line.
    box->SetEnabled(false);
    // The point lies inside Area, which reaches 2 from the centre, but outside Mover, which
    // reaches 0.5, so Mover cannot answer in its place.
    EXPECT_EQ(physics().OverlapPoint({1.5f, 1.5f}), nullptr);
    host->Step(2);
    EXPECT_TRUE(Contacts().empty()); // leaving the world reports no exit
    box->SetEnabled(true);
    host->Step(1);
    // Coming back counts as a new contact although neither object moved, and Area is first because
    // it was created first.
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"Area.TriggerEnter:Mover", "Mover.TriggerEnter:Area"}));
    Contacts().clear();
    auto* extra = mover.AddComponent<CircleCollider2D>();
    // The offset moves the circle away from Mover's own box, so the point query can only find this
    // collider.
    extra->SetOffset({5, 0});
    EXPECT_EQ(physics().OverlapPoint({5, 0}), extra);
    // Destroying a single component takes its shape out of queries immediately, while Mover itself
    // stays.
    world().Destroy(*extra);
    EXPECT_EQ(physics().OverlapPoint({5, 0}), nullptr);
}

TEST_F(Physics2DTest, ABodyThatIsNotSimulatedNeitherMovesNorTouchesNorIsFound) {
    Object& ball = Box("Ball", {0, 0}, RigidbodyType2D::Dynamic);
    auto* body = ball.GetComponent<Rigidbody2D>();
    body->SetSimulated(false);
    Box("Area", {0, -2}, std::nullopt, true, {4, 2});
    // Compared exactly with 0 afterwards: 0.4 seconds of gravity must leave no trace at all.
    host->Step(20);
    EXPECT_EQ(ball.GetTransform().Position().y, 0.0f);
    EXPECT_TRUE(Contacts().empty());
    EXPECT_EQ(physics().OverlapPoint({0, 0}), nullptr);
    body->SetSimulated(true);
    // In 0.6 seconds the ball falls about 1.8 units. Its bottom starts at -0.5 and Area's top is
    // at -1, so it enters on the way.
    host->Step(30);
    EXPECT_LT(ball.GetTransform().Position().y, -1.0f);
    EXPECT_TRUE(Has("Ball.TriggerEnter:Area"));
}

TEST_F(Physics2DTest, TransformsAndBodiesMoveEachOther) {
    Object& ball = world().CreateObject("Ball");
    auto* body = ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>();
    host->Step(50); // one second of fall
    // The exact formula gives a fall of 4.905; fixed steps only approximate it, hence the wide
    // tolerance.
    EXPECT_NEAR(ball.GetTransform().Position().y, -0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(body->Velocity().y, -9.81f, 0.05f);
    // Writing the transform moves the body as well, and the query below sees it before a step has
    // run.
    ball.GetTransform().SetPosition({20, 20, 3});
    EXPECT_EQ(physics().OverlapPoint({20, 20}), ball.GetComponent<CircleCollider2D>());
    body->SetGravityScale(0);
    // With gravity off, one unit per second for 50 steps takes the ball from x = 20 to 21.
    body->SetVelocity({1, 0});
    host->Step(50);
    EXPECT_NEAR(ball.GetTransform().Position().x, 21.0f, 1e-3f);
    EXPECT_EQ(ball.GetTransform().Position().z, 3.0f); // depth is the transform's own
    body->SetVelocity({0, 0});
    body->AddForce({0, 2}, engine::ForceMode2D::Impulse);
    // An impulse of 2 on a mass of 1 changes the velocity by 2 right away, before the next step.
    EXPECT_NEAR(body->Velocity().y, 2.0f, 1e-5f); // mass 1

    Object& mover = world().CreateObject("Mover");
    auto* kinematic = mover.AddComponent<Rigidbody2D>();
    kinematic->SetBodyType(RigidbodyType2D::Kinematic);
    mover.AddComponent<BoxCollider2D>()->SetSize({1, 1});
    // Both calls set a target that the next step reaches in full, whatever the distance.
    kinematic->MovePosition({3, 4});
    kinematic->MoveRotation(90);
    host->Step(1);
    EXPECT_NEAR(mover.GetTransform().Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(mover.GetTransform().Position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(kinematic->Rotation(), 90.0f, 1e-3f);
    EXPECT_EQ(kinematic->Velocity(), Vec2(0, 0)); // the move lends its velocity for one step only
    // If the lent velocity were kept, the box would overshoot its target during these steps.
    host->Step(5);
    EXPECT_NEAR(mover.GetTransform().Position().x, 3.0f, 1e-4f);

    Object& wall = world().CreateObject("Wall");
    wall.AddComponent<BoxCollider2D>()->SetSize({1, 1});
    // Moved after the collider was added and without a Rigidbody2D; the collider still follows its
    // transform.
    wall.GetTransform().SetPosition({-30, 0, 0});
    EXPECT_EQ(physics().OverlapPoint({-30, 0}), wall.GetComponent<BoxCollider2D>());
    EXPECT_EQ(wall.GetComponent<BoxCollider2D>()->AttachedRigidbody(), nullptr);
}

// A body resting long enough to fall asleep still meets a kinematic trigger slid onto it by its transform, as a
// hurdle or a wall moved along the ground meets a figure standing there.
TEST_F(Physics2DTest, ATriggerSlidByItsTransformReachesASleepingBody) {
    physics().SetGravity({0, 0});
    Object& resting = Box("Resting", {0, 0}, RigidbodyType2D::Dynamic);
    Object& slider = Box("Slider", {6, 0}, RigidbodyType2D::Kinematic, true);
    host->Step(100); // two seconds still: both bodies sleep
    // Sleep is the precondition of this test. If the body were awake, the loop below would pass
    // without proving anything.
    ASSERT_TRUE(resting.GetComponent<Rigidbody2D>()->IsSleeping());
    for (int step = 0; step < 60 && Contacts().empty(); ++step) {
        // The boxes meet when their centres are 1 apart, so 5 of the 6 units have to be covered,
        // about 25 moves of 0.2. The limit of 60 leaves room and ends the loop if no hook ever
        // comes.
        slider.GetTransform().Translate({-0.2f, 0, 0});
        host->Step(1);
    }
    EXPECT_TRUE(Has("Resting.TriggerEnter:Slider"));
    EXPECT_TRUE(Has("Slider.TriggerEnter:Resting"));
}

// Sleeping bodies are synced only when something tells the physics world of a change: every way game code may
// change a resting box, its parent or the floor under it between two steps must reach Box2D at the next step.
struct SleepingChangeCase {
    const char* name;
    // Receives all three objects so that the rows share one signature; a row changes just the one
    // it is about.
    std::function<void(Object& holder, Object& box, Object& floor)> change;
    // Falls and Rises mean more than one unit within the following second. FollowsItsTransform
    // means that the body is at the moved place after a single step.
    enum { Falls, Rises, FollowsItsTransform } expected;
};

TEST_F(Physics2DTest, ChangesToASleepingBodyOrWhatItRestsOnReachTheNextStep) {
    const SleepingChangeCase cases[] = {
        {"gravity scale turned round",
         [](Object&, Object& box, Object&) { box.GetComponent<Rigidbody2D>()->SetGravityScale(-1); },
         SleepingChangeCase::Rises},
        {"own transform moved",
         [](Object&, Object& box, Object&) {
             box.GetTransform().Translate({0, 5, 0});
         },
         SleepingChangeCase::FollowsItsTransform},
        {"parent moved",
         [](Object& holder, Object&, Object&) {
             // The holder has no body of its own, so the change reaches the box only through the
             // transform hierarchy.
             holder.GetTransform().Translate({0, 5, 0});
         },
         SleepingChangeCase::FollowsItsTransform},
        {"own collider made a trigger",
         [](Object&, Object& box, Object&) { box.GetComponent<BoxCollider2D>()->SetTrigger(true); },
         SleepingChangeCase::Falls},
        {"own collider offset upwards",
         [](Object&, Object& box, Object&) {
             // Lifting the shape by 3 while the body stays put leaves a gap above the floor, so
             // the body sinks until the shape lands.
             box.GetComponent<BoxCollider2D>()->SetOffset({0, 3});
         },
         SleepingChangeCase::Falls},
        {"floor shrunk",
         [](Object&, Object&, Object& floor) {
             // The floor is centred at x = 5 and now covers 4.95 to 5.05, while the box stands on
             // 2.5 to 3.5 and loses its support.
             floor.GetComponent<BoxCollider2D>()->SetSize({0.1f, 1});
         },
         SleepingChangeCase::Falls},
        {"floor made a trigger",
         [](Object&, Object&, Object& floor) { floor.GetComponent<BoxCollider2D>()->SetTrigger(true); },
         SleepingChangeCase::Falls},
        {"floor moved to a layer the box ignores", [](Object&, Object&, Object& floor) { floor.layer = 8; },
         SleepingChangeCase::Falls},
    };
    for (const SleepingChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A row leaves the floor, box or holder altered, so the next one needs a new world.
        Restart();
        // Set before the box settles, so that in the last row the floor's change of layer is the
        // only news.
        physics().IgnoreLayerCollision(0, 8);
        Object& floor = Box("Floor", {5, -0.5f}, std::nullopt, false, {20, 1});
        Object& holder = world().CreateObject("Holder");
        holder.GetTransform().SetPosition({3, 0, 0});
        Object& box = world().CreateObject("Box", &holder.GetTransform());
        // The floor's top is at y = 0 and the box reaches half a unit down, so it starts 0.01
        // above the floor and comes to rest quickly. With the holder at x = 3 the box stands at x
        // = 3 in the world.
        box.GetTransform().SetLocalPosition({0, 0.51f, 0});
        auto* body = box.AddComponent<Rigidbody2D>();
        box.AddComponent<BoxCollider2D>()->SetSize({1, 1});
        host->Step(100);
        // Without this the rows would test an awake body, which is not the case of interest.
        ASSERT_TRUE(body->IsSleeping());
        const float rest = body->Position().y;
        c.change(holder, box, floor);
        host->Step(1);
        // One step has to be enough for the change to wake the body, whichever object it was made
        // on.
        EXPECT_FALSE(body->IsSleeping());
        if (c.expected == SleepingChangeCase::FollowsItsTransform) {
            // The tolerance allows for the small drop of the one step of gravity since the move.
            EXPECT_NEAR(body->Position().y, rest + 5, 0.05f);
            EXPECT_NEAR(body->Position().x, 3, 1e-4f);
            continue;
        }
        host->Step(50);
        if (c.expected == SleepingChangeCase::Rises) {
            EXPECT_GT(body->Position().y, rest + 1);
        } else {
            EXPECT_LT(body->Position().y, rest - 1);
        }
        // Body and transform must still agree after the motion.
        EXPECT_NEAR(box.GetTransform().Position().y, body->Position().y, 1e-4f);
    }
}

// A body or collider marked for the next sync and destroyed before it leaves nothing behind (the sanitizers catch
// a stale entry).
TEST_F(Physics2DTest, ABodyOrColliderChangedAndDestroyedBeforeTheStepIsForgotten) {
    Object& ball = Box("Ball", {0, 0}, RigidbodyType2D::Dynamic);
    Object& wall = Box("Wall", {3, 0}, std::nullopt);
    Object& other = Box("Other", {-3, 0}, RigidbodyType2D::Dynamic);
    host->Step(1);
    // Two changes mark the ball for the next sync, and it is then freed before that sync takes
    // place.
    ball.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    ball.GetTransform().Translate({0, 1, 0});
    world().DestroyImmediate(ball);
    wall.GetComponent<BoxCollider2D>()->SetSize({2, 2});
    world().Destroy(*wall.GetComponent<BoxCollider2D>());
    // Other survives: switching off its body leaves the collider in the world, and the move made
    // afterwards must still reach it. The query at (-3, 1) checks exactly that.
    other.GetComponent<Rigidbody2D>()->SetEnabled(false);
    other.GetTransform().Translate({0, 1, 0});
    host->Step(2);
    EXPECT_EQ(physics().OverlapPoint({3, 0}), nullptr);
    EXPECT_EQ(physics().OverlapPoint({-3, 1}), other.GetComponent<BoxCollider2D>());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors();
}

TEST_F(Physics2DTest, ChildCollidersMoveWithTheParentBody) {
    Object& parent = world().CreateObject("Parent");
    auto* body = parent.AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    Object& child = world().CreateObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({2, 0, 0});
    auto* box = child.AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    // The child has no body itself; its collider is attached to the parent's, already before the
    // first step.
    EXPECT_EQ(physics().OverlapPoint({2, 0}), box);
    EXPECT_EQ(box->AttachedRigidbody(), body);
    body->SetVelocity({0, 1});
    host->Step(50);
    EXPECT_NEAR(child.GetTransform().Position().y, 1.0f, 1e-3f);
    EXPECT_EQ(physics().OverlapPoint({2, 1}), box);
    // The collider outlives the body it was attached to and stays where the body had carried it,
    // now standing on its own.
    world().Destroy(*body);
    host->Step(1);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_EQ(physics().OverlapPoint({2, 1}), box);
}

// A collider moved under a body by its parent joins that body; moved away again it stands on its own.
TEST_F(Physics2DTest, AColliderMovedUnderABodyJoinsIt) {
    Object& parent = world().CreateObject("Parent");
    auto* body = parent.AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    Object& loose = world().CreateObject("Loose");
    loose.GetTransform().SetPosition({3, 0, 0});
    auto* box = loose.AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    host->Step(1);
    ASSERT_EQ(box->AttachedRigidbody(), nullptr);

    loose.GetTransform().SetParent(&parent.GetTransform());
    // The attachment is checked after a step, since changing the parent is a transform change that
    // the sync has to pick up.
    host->Step(1);
    EXPECT_EQ(box->AttachedRigidbody(), body);
    body->SetVelocity({0, 1});
    host->Step(50);
    // After one second at speed 1 the collider has risen from y = 0 to 1 although its own object
    // has no velocity.
    EXPECT_EQ(physics().OverlapPoint({3, 1}), box) << "the collider rides with its new body";

    loose.GetTransform().SetParent(nullptr);
    host->Step(1);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
}

TEST_F(Physics2DTest, BoundsFollowSizeOffsetScaleAndRotation) {
    Object& object = world().CreateObject("Thing");
    object.GetTransform().SetPosition({3, 4, 1});
    object.GetTransform().SetLocalScale({2, 2, 1});
    auto* box = object.AddComponent<BoxCollider2D>();
    box->SetSize({2, 1});
    box->SetOffset({1, 0});
    engine::Bounds bounds = box->GetBounds();
    // The offset is scaled with the object: 3 + 1 * 2 = 5. The half sizes are 1 and 0.5, doubled
    // to 2 and 1.
    EXPECT_NEAR(bounds.center.x, 5.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.y, 1.0f, 1e-5f);
    object.GetTransform().SetEulerAngles({0, 0, 90});
    bounds = box->GetBounds();
    // A quarter turn swaps the two extents and turns the scaled offset (2, 0) into (0, 2), so the
    // centre moves to y = 4 + 2 = 6.
    EXPECT_NEAR(bounds.extents.x, 1.0f, 1e-4f);
    EXPECT_NEAR(bounds.extents.y, 2.0f, 1e-4f);
    EXPECT_NEAR(bounds.center.y, 6.0f, 1e-4f);
}

TEST_F(Physics2DTest, ABoxOfSizeZeroFitsTheSizeProviderOrBecomesOneByOne) {
    Object& plain = world().CreateObject("Plain");
    auto* box = plain.AddComponent<BoxCollider2D>();
    // The size is settled during the sync, so no step is needed before reading it.
    physics().SyncTransforms();
    EXPECT_EQ(box->Size(), Vec2(1, 1));
    // Installed after Plain was synced, so Plain shows the fallback and Fitted the provided
    // values. Returning true tells the collider to use them.
    BoxCollider2D::DefaultSizeProvider() = [](const Object&, Vec2& size, Vec2& offset) {
        size = {3, 2};
        offset = {0, 1};
        return true;
    };
    Object& fitted = world().CreateObject("Fitted");
    auto* fit = fitted.AddComponent<BoxCollider2D>();
    physics().SyncTransforms();
    // The provider is reached through a static function and is shared by colliders in later tests,
    // so it must be taken out again.
    BoxCollider2D::DefaultSizeProvider() = nullptr;
    EXPECT_EQ(fit->Size(), Vec2(3, 2));
    EXPECT_EQ(fit->Offset(), Vec2(0, 1));
}

TEST_F(Physics2DTest, DegenerateShapesLogAnErrorInsteadOfCrashing) {
    Object& flat = world().CreateObject("Flat");
    // Two points enclose no area and cannot form a polygon.
    flat.AddComponent<engine::PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}});
    Object& thin = world().CreateObject("Thin");
    // Neither size is the (0, 0) that asks for a default fit: here just one side is zero, and the
    // next one is merely too thin.
    thin.AddComponent<BoxCollider2D>()->SetSize({0, 0.5f});
    thin.GetComponent<BoxCollider2D>()->SetSize({1e-6f, 1});
    Object& big = world().CreateObject("Many");
    auto* polygon = big.AddComponent<engine::PolygonCollider2D>();
    std::vector<Vec2> corners;
    for (int i = 0; i < 12; ++i) {
        // Steps of 0.5236 radians, about 30 degrees, put twelve corners once around a circle of
        // radius 1 centred on (10, 0).
        const float angle = static_cast<float>(i) * 0.5236f;
        corners.push_back({10 + std::cos(angle), std::sin(angle)});
    }
    polygon->SetPoints(corners);
    host->Step(2);
    EXPECT_TRUE(log.ContainsSubstring("PolygonCollider2D on Flat"));
    EXPECT_TRUE(log.ContainsSubstring("BoxCollider2D on Thin"));
    EXPECT_EQ(physics().OverlapPoint({10, 0}), polygon); // twelve corners split into pieces of up to eight
    // A second point away from the centre, about 0.71 from it, helps to show that the pieces cover
    // the polygon's area and not just its middle.
    EXPECT_EQ(physics().OverlapPoint({10.5f, 0.5f}), polygon);
}

TEST_F(Physics2DTest, TimeScaleZeroStopsMotionAndContacts) {
    Object& ball = Box("Ball", {0, 0}, RigidbodyType2D::Dynamic);
    // Area's top and the ball's bottom are both at y = -0.5, so the slightest fall would already
    // bring a contact while time stands still.
    Box("Area", {0, -1}, std::nullopt, true, {4, 1});
    world().GetTime().timeScale = 0;
    // Frames still pass here, but with a time scale of zero they must not advance the simulation.
    host->Step(60);
    EXPECT_EQ(ball.GetTransform().Position().y, 0.0f);
    EXPECT_TRUE(Contacts().empty());
    world().GetTime().timeScale = 1;
    host->Step(30);
    EXPECT_LT(ball.GetTransform().Position().y, 0.0f);
    EXPECT_TRUE(Has("Ball.TriggerEnter:Area"));
}

TEST_F(Physics2DTest, SceneDataConfiguresBodiesAndColliders) {
    ASSERT_TRUE(host->LoadSceneJson(R"({"objects": [
        {"name": "Ball", "transform": {"position": [0, 3, 0]}, "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "velocity": [1, 0], "gravityScale": 0},
            {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}]},
        {"name": "Line", "components": [{"type": "EdgeCollider2D", "points": [[-5, 0], [5, 0]]}]}]})"))
        << log.Errors();
    // One second at the velocity given in the data carries the ball to x = 1, and gravity must not
    // pull it since it is kinematic.
    host->Step(50);
    Object* ball = world().FindByName("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_NEAR(ball->GetTransform().Position().x, 1.0f, 1e-3f);
    EXPECT_EQ(ball->GetComponent<Rigidbody2D>()->BodyType(), RigidbodyType2D::Kinematic);
    // The ray ends at y = 1, well below the ball at 3, so a hit can only be the line at y = 0.
    EXPECT_TRUE(physics().Raycast({0, -1}, {0, 1}, 2));
}

// Folds positions and rotations into one number from their exact bits, so even the smallest
// difference in a float changes the input. Objects are taken in the order given, and the order
// matters to the result. For turns about z, w and z are the parts of the quaternion that vary, and
// depth is not simulated.
uint64_t HashScene(const std::vector<Object*>& objects) {
    uint64_t hash = 1469598103934665603ull;
    for (const Object* object : objects) {
        const Vec3 p = object->GetTransform().Position();
        const engine::Quat q = object->GetTransform().Rotation();
        for (float value : {p.x, p.y, q.w, q.z}) {
            uint32_t bits = 0;
            // Copying the bytes is the permitted way to read a float's bits as an integer.
            std::memcpy(&bits, &value, sizeof(bits));
            // The product is meant to overflow: unsigned arithmetic wraps, so the result is well
            // defined.
            hash = (hash ^ bits) * 1099511628211ull;
        }
    }
    return hash;
}

// Builds its own host and world, so that two calls start alike and share nothing but the registry.
// The hash is taken before the host goes out of scope, while the collected pointers are still
// valid.
uint64_t RunPile(engine::Registry& registry) {
    engine::HeadlessOptions options;
    options.frameSeconds = 0.02f;
    engine::HeadlessHost run(registry, options);
    engine::World& world = run.GetWorld();
    Object& floor = world.CreateObject("Floor");
    floor.AddComponent<BoxCollider2D>()->SetSize({40, 1});
    std::vector<Object*> pieces;
    for (int i = 0; i < 40; ++i) {
        Object& piece = world.CreateObject("Piece");
        // Eight columns and five rows above the floor: piece 10 is in column 2 of row 1, at x = 2
        // * 1.1 - 4 = -1.8 and y = 2 + 1.3 = 3.3, turned by 70 degrees. The uneven angles make the
        // pieces tumble into many contacts.
        piece.GetTransform().SetPosition(
            {static_cast<float>(i % 8) * 1.1f - 4.0f, 2.0f + static_cast<float>(i / 8) * 1.3f, 0});
        piece.GetTransform().SetEulerAngles({0, 0, static_cast<float>(i) * 7.0f});
        piece.AddComponent<Rigidbody2D>();
        if (i % 2 == 0) {
            piece.AddComponent<BoxCollider2D>()->SetSize({1, 1});
        } else {
            piece.AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        }
        pieces.push_back(&piece);
    }
    // 4.8 seconds, long enough for the pieces to fall and hit each other.
    run.Step(240);
    return HashScene(pieces);
}

TEST_F(Physics2DTest, TheSameSceneSteppedTwiceGivesTheSameHash) {
    // Both runs happen in the same process, so this shows repeatability within one build and not
    // across machines.
    const uint64_t first = RunPile(registry);
    const uint64_t second = RunPile(registry);
    EXPECT_EQ(first, second);
}

} // namespace
