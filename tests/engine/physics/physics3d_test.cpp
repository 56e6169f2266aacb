/*
 * Runs the 3D physics system in a headless world and checks contact hooks, forces, kinematic moves
 * and spatial queries. Each test builds its objects in a fresh world, advances it with host->Step,
 * and then reads transforms, velocities or query results. Contact hooks report through Contacts(),
 * a list of strings that outlives a single test and is therefore cleared around each one. Frames
 * last 0.02 seconds, so expected values follow from step counts: 50 steps are one second.
 */
#include "engine/host/headless_host.h"
#include "engine/physics/contact_probe.h"
#include "engine/physics/physics3d_system.h"
#include "engine/physics/register_physics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::BoxCollider;
using engine::Object;
using engine::Physics3DSystem;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vec3;
using test::ContactProbe;
using test::Contacts;

// An entry names the owner of the hook, the hook, and the other object, as in
// "A.CollisionEnter:B". The search ignores position, so a test using it does not depend on which
// of two objects is told first.
bool Has(const std::string& entry) {
    return std::find(Contacts().begin(), Contacts().end(), entry) != Contacts().end();
}

// None means a collider without a Rigidbody, not an object without physics.
enum class Body { None, Dynamic, Kinematic };

class Physics3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        Contacts().clear();
        // Filled before the host is built, because the host's constructor takes the registry.
        engine::RegisterPhysics(registry);
        engine::HeadlessOptions options;
        options.frameSeconds = 0.02f;
        host = std::make_unique<engine::HeadlessHost>(registry, options);
    }
    void TearDown() override { Contacts().clear(); }

    engine::World& world() { return host->GetWorld(); }
    Physics3DSystem& physics() { return world().GetSystem<Physics3DSystem>(); }

    // Builds a box whose size is its full edge lengths, so a unit cube reaches 0.5 from its
    // centre. Every cube gets a ContactProbe, so both sides of a contact leave an entry in
    // Contacts().
    Object& Cube(const std::string& name, Vec3 at, Body body, bool trigger = false, Vec3 size = {1, 1, 1}) {
        Object& object = world().CreateObject(name);
        object.GetTransform().SetPosition(at);
        if (body != Body::None) {
            auto* rigidbody = object.AddComponent<Rigidbody>();
            rigidbody->isKinematic = body == Body::Kinematic;
        }
        auto* box = object.AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        object.AddComponent<ContactProbe>();
        return object;
    }

    // Declared before host and so destroyed after it; keep that order, since the host is
    // constructed from this registry.
    engine::Registry registry;
    engine::LogCapture log;
    std::unique_ptr<engine::HeadlessHost> host;
};

// One row of the pair table. The expected text is the stem of the hook name, to which the test
// adds "Enter" or "Exit"; an empty text means that neither object may hear anything.
struct PairCase {
    const char* name;
    Body bodyA;
    bool triggerA;
    Body bodyB;
    bool triggerB;
    const char* expected;
};

TEST_F(Physics3DTest, BodyTypePairsFireTheExpectedHooksOnBothObjects) {
    const PairCase cases[] = {
        {"dynamic vs collider", Body::Dynamic, false, Body::None, false, "Collision"},
        {"dynamic vs dynamic", Body::Dynamic, false, Body::Dynamic, false, "Collision"},
        {"dynamic vs trigger collider", Body::Dynamic, false, Body::None, true, "Trigger"},
        {"kinematic vs collider", Body::Kinematic, false, Body::None, false, ""},
        {"kinematic vs kinematic", Body::Kinematic, false, Body::Kinematic, false, ""},
        {"kinematic vs trigger collider", Body::Kinematic, false, Body::None, true, "Trigger"},
        {"kinematic trigger vs kinematic", Body::Kinematic, true, Body::Kinematic, false, "Trigger"},
        {"kinematic trigger vs kinematic trigger", Body::Kinematic, true, Body::Kinematic, true, "Trigger"},
        {"trigger collider vs collider", Body::None, true, Body::None, false, ""},
        {"trigger collider vs trigger collider", Body::None, true, Body::None, true, ""},
    };
    // Without gravity the dynamic bodies do not fall away from their partners, so only the move
    // below ends an overlap.
    physics().SetGravity({0, 0, 0});
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        Contacts().clear();
        Object& a = Cube("A", {0, 0, 0}, c.bodyA, c.triggerA);
        // Unit cubes centred 0.8 apart overlap by 0.2 along x, so the pair is in contact from the
        // start.
        Object& b = Cube("B", {0.8f, 0, 0}, c.bodyB, c.triggerB);
        host->Step(2);
        const std::string hook = c.expected;
        if (hook.empty()) {
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(Contacts().empty()) << Contacts().front();
        } else {
            EXPECT_TRUE(Has("A." + hook + "Enter:B"));
            EXPECT_TRUE(Has("B." + hook + "Enter:A"));
            // The exact count rules out repeated entries over the two steps, and hooks of the
            // other kind.
            EXPECT_EQ(Contacts().size(), 2u);
            a.GetTransform().SetPosition({-50, 0, 0});
            host->Step(2);
            EXPECT_TRUE(Has("A." + hook + "Exit:B"));
            EXPECT_TRUE(Has("B." + hook + "Exit:A"));
            // The list was not cleared after the enter checks: two enters and two exits make four.
            EXPECT_EQ(Contacts().size(), 4u);
        }
        world().DestroyImmediate(a);
        world().DestroyImmediate(b);
        // Anything recorded while the pair goes away lands in the list before the next row clears
        // it, so rows that reuse the names A and B stay independent.
        host->Step(1);
    }
}

TEST_F(Physics3DTest, ABoxFallsOntoTheFloorAndATriggerHookMayDestroyTheOtherObject) {
    // The floor's top is at y = 0.5, while the zone fills y from 1.25 to 1.75, so the falling
    // crate meets the zone first.
    Cube("Floor", {0, 0, 0}, Body::None, false, {10, 1, 10});
    // The zone is older, so it hears of the contact first and the crate never does.
    Object& zone = Cube("Zone", {0, 1.5f, 0}, Body::None, true, {2, 0.5f, 2});
    Cube("Crate", {0, 3, 0}, Body::Dynamic);
    // The crate is destroyed from inside the hook, while its contact is still being reported.
    zone.GetComponent<ContactProbe>()->onEnter = [&](Object& other) { world().Destroy(other); };
    host->Step(100);
    // Comparing the whole list also proves that the crate never landed, since a floor contact
    // would have added entries.
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"Zone.TriggerEnter:Crate"}));
    host->Step(1);
    EXPECT_EQ(world().FindByName("Crate"), nullptr);

    Contacts().clear();
    // At x = 3 the cube misses the zone, which ends at x = 1, but still lands on the floor, which
    // reaches x = 5.
    Object& second = Cube("Second", {3, 3, 0}, Body::Dynamic);
    host->Step(100);
    EXPECT_TRUE(Has("Second.CollisionEnter:Floor"));
    EXPECT_TRUE(Has("Floor.CollisionEnter:Second"));
    // Resting height is the floor's top at 0.5 plus half the cube, 0.5.
    EXPECT_NEAR(second.GetTransform().Position().y, 1.0f, 0.05f);
}

TEST_F(Physics3DTest, GravitySwitchForcesAndPhysicsMoves) {
    Object& ball = world().CreateObject("Ball");
    auto* body = ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>();
    body->useGravity = false;
    host->Step(50);
    EXPECT_EQ(ball.GetTransform().Position(), Vec3(0, 0, 0));
    body->AddForce({0, 0, 4}, engine::ForceMode::Impulse);
    // An impulse changes velocity by impulse over mass, here 4 / 1, and can be read back without a
    // step.
    EXPECT_NEAR(body->Velocity().z, 4.0f, 1e-5f);
    body->mass = 2;
    body->SetVelocity({0, 0, 0});
    // The sync stands between the mass change and the impulse that depends on it: 4 / 2 gives 2.
    physics().SyncTransforms();
    body->AddForce({0, 0, 4}, engine::ForceMode::Impulse);
    EXPECT_NEAR(body->Velocity().z, 2.0f, 1e-5f);
    // VelocityChange ignores mass, so x becomes 1 although the mass is 2.
    body->AddForce({1, 0, 0}, engine::ForceMode::VelocityChange);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-5f);
    body->useGravity = true;
    body->SetVelocity({0, 0, 0});
    host->Step(50);
    // 50 steps of 0.02 seconds at 9.81 per second squared, starting from rest.
    EXPECT_NEAR(body->Velocity().y, -9.81f, 0.05f);

    Object& tank = world().CreateObject("Tank");
    auto* kinematic = tank.AddComponent<Rigidbody>();
    kinematic->isKinematic = true;
    tank.AddComponent<BoxCollider>();
    kinematic->MovePosition({0, 0, 5});
    kinematic->MoveRotation(engine::AngleAxis(90, {0, 1, 0}));
    // Both kinematic targets are reached in full within a single step, however far away they are.
    host->Step(1);
    EXPECT_NEAR(tank.GetTransform().Position().z, 5.0f, 1e-4f);
    EXPECT_NEAR(engine::AngleBetween(tank.GetTransform().Rotation(), engine::AngleAxis(90, {0, 1, 0})), 0.0f, 0.01f);
}

// The box extents are half sizes, so 8 sweeps x from -8 to 8. A sphere of radius 0.5 at x = 7 is
// inside, while one at x = 9 begins at 8.5 and is missed.
TEST_F(Physics3DTest, ABoxSweepSixteenWideFindsBodiesWithinItsHalfWidthOnly) {
    struct Case {
        float side;
        bool hit;
    };
    for (const Case c : {Case{7, true}, Case{-7, true}, Case{9, false}, Case{0, true}}) {
        SCOPED_TRACE(c.side);
        Object& target = world().CreateObject("Target");
        target.GetTransform().SetPosition({c.side, 0, 20});
        target.AddComponent<Rigidbody>()->useGravity = false;
        target.AddComponent<SphereCollider>()->radius = 0.5f;
        const Vec3 planePosition{0, 0, 0};
        const engine::Quat heading{1, 0, 0, 0};
        const std::vector<engine::RaycastHit> hits =
            physics().BoxCastAll(planePosition + Vec3(0, 0, 4), {8, 1, 1}, heading * Vec3(0, 0, 1), heading, 50);
        ASSERT_EQ(hits.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            EXPECT_EQ(&hits[0].collider->GetObject(), &target);
            // The sweep starts at z = 4 with its front face at 5, and the sphere's near side is at
            // 19.5, which leaves 14.5.
            EXPECT_NEAR(hits[0].distance, 14.5f, 0.1f);
            EXPECT_EQ(hits[0].GetRigidbody(), target.GetComponent<Rigidbody>());
        }
        // Removed at once so that the next case finds only its own target.
        world().DestroyImmediate(target);
        host->Step(1);
    }
}

// No step runs in this test, so the queries have to see freshly created objects on their own.
TEST_F(Physics3DTest, SweepsAndRaysReportHitsNearestFirstAgainstTheLayerMask) {
    Cube("Near", {0, 0, 10}, Body::None);
    Cube("Far", {0, 0, 20}, Body::Dynamic).GetComponent<Rigidbody>()->useGravity = false;
    Cube("Ignored", {0, 0, 15}, Body::None).layer = engine::PhysicsLayers::kIgnoreRaycastLayer;
    // This trigger encloses the origin, so sweeps from there start inside it. BoxCastAll lists it
    // first, while the single BoxCast passes it over and returns Near.
    Cube("Around", {0, 0, 0}, Body::None, true, {3, 3, 3});
    auto names = [](const std::vector<engine::RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const engine::RaycastHit& hit : hits) {
            out.push_back(hit.collider->GetObject().name);
        }
        return out;
    };
    EXPECT_EQ(names(physics().BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, {1, 0, 0, 0}, 50)),
              (std::vector<std::string>{"Around", "Near", "Far"}));
    EXPECT_EQ(physics().BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}).collider->GetObject().name, "Near");
    // The default mask leaves out the ignore layer; with all layers the cube at z = 15 appears
    // between the other two.
    EXPECT_EQ(names(physics().BoxCastAll({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, {1, 0, 0, 0}, 50,
                                         engine::PhysicsLayers::kAllLayers)),
              (std::vector<std::string>{"Around", "Near", "Ignored", "Far"}));
    // The box's front starts at 0.5 and Near's face is at 9.5, so a hit needs 9 units of travel
    // and 5 is too short.
    EXPECT_FALSE(physics().BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, {1, 0, 0, 0}, 5));
    const engine::RaycastHit ray = physics().Raycast({0, 0, 5}, {0, 0, 1});
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray.collider->GetObject().name, "Near");
    // From z = 5 to the face at 9.5; the normal points back towards the ray's origin.
    EXPECT_NEAR(ray.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(ray.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(names(physics().RaycastAll({0, 0, 5}, {0, 0, 1}, 100)), (std::vector<std::string>{"Near", "Far"}));
    // A zero direction gives no hit rather than an error.
    EXPECT_FALSE(physics().Raycast({0, 0, 5}, {0, 0, 0}));
    EXPECT_EQ(physics().SphereCast({0, 0, 5}, 0.5f, {0, 0, 1}).collider->GetObject().name, "Near");
}

TEST_F(Physics3DTest, TimeScaleZeroStopsMotionAndContacts) {
    // The crate's bottom and the zone's top both lie at y = 0.5, so they only overlap once the
    // crate moves down.
    Object& crate = Cube("Crate", {0, 1, 0}, Body::Dynamic);
    Cube("Zone", {0, 0, 0}, Body::None, true, {4, 1, 4});
    world().GetTime().timeScale = 0;
    host->Step(60);
    EXPECT_EQ(crate.GetTransform().Position().y, 1.0f);
    EXPECT_TRUE(Contacts().empty());
    world().GetTime().timeScale = 1;
    host->Step(30);
    EXPECT_TRUE(Has("Crate.TriggerEnter:Zone"));
}

} // namespace
