/*
 * Checks the kinematic box move against real colliders in a headless 3D world. The fixture
 * registers the physics types, builds a host and offers a helper that places box colliders; each
 * test then calls the move or the penetration query directly, without stepping the host. The
 * returned position and flags are compared with values worked out by hand.
 */
#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/physics/collider3d.h"
#include "engine/physics/kinematic_move.h"
#include "engine/physics/physics3d_system.h"
#include "engine/physics/register_physics.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::KinematicBox;
using engine::Vec3;

class KinematicMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before the host is built, because the host is constructed from this
        // registry.
        engine::RegisterPhysics(registry);
        host = std::make_unique<engine::HeadlessHost>(registry);
    }
    engine::World& World() { return host->GetWorld(); }
    engine::Physics3DSystem& Physics() { return World().GetSystem<engine::Physics3DSystem>(); }

    // The size is the full edge length, while the moved box and BoxPenetrations use half-extents:
    // Vec3(1, 1, 1) here matches Vec3(0.5f) there.
    engine::Object& Box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false) {
        engine::Object& object = World().CreateObject(name);
        object.GetTransform().SetPosition(at);
        auto* box = object.AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return object;
    }

    // Members are destroyed in reverse order, so the host goes before the registry it was built
    // from.
    engine::Registry registry;
    engine::LogCapture log;
    std::unique_ptr<engine::HeadlessHost> host;
};

// A unit box (half-extents 0.5) at the origin moves in the floor plane; a wall along x has its face at z = 3.
TEST_F(KinematicMoveTest, SweepsStopsSlidesAndLeavesOverlaps) {
    struct Case {
        const char* what;
        Vec3 start;
        Vec3 move;
        bool wall;
        bool triggerWall;
        Vec3 expected;
        bool blocked;
        bool depenetrated;
    };
    // Read from a default box so that the expected positions follow the skin if its default
    // changes.
    const float skin = KinematicBox{}.skin;
    // The wall is centred at z = 3.5 and one deep, so its face is at 3 and a box with half-extent
    // 0.5 touches it with its centre at 2.5; the skin is then taken off. Starting at 2.8 puts the
    // box 0.3 inside, so it is first pushed back to that same limit and then still makes its full
    // x move, which counts as depenetrated but not blocked.
    const Case cases[] = {
        {"free move", {0, 0, 0}, {1, 0, 2}, false, false, {1, 0, 2}, false, false},
        {"head on stops a skin short", {0, 0, 0}, {0, 0, 5}, true, false, {0, 0, 2.5f - skin}, true, false},
        {"at an angle slides along the face", {0, 0, 0}, {4, 0, 4}, true, false, {4, 0, 2.5f - skin}, true, false},
        {"away from the wall is free", {0, 0, 2.4f}, {0, 0, -2}, true, false, {0, 0, 0.4f}, false, false},
        {"a trigger never blocks", {0, 0, 0}, {0, 0, 5}, true, true, {0, 0, 5}, false, false},
        {"starting inside is pushed out first", {0, 0, 2.8f}, {1, 0, 0}, true, false, {1, 0, 2.5f - skin}, false, true},
        {"the move stays in the floor plane", {0, 0, 0}, {0, 3, 1}, false, false, {0, 0, 1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Object* wall = c.wall ? &Box("Wall", Vec3(0, 0, 3.5f), Vec3(40, 2, 1), c.triggerWall) : nullptr;
        KinematicBox box;
        const engine::KinematicMoveResult result = engine::MoveKinematicBox(Physics(), c.start, c.move, box);
        // Height is held to a much tighter tolerance than x and z, since no row may change it, not
        // even the one asking for a rise of 3.
        EXPECT_NEAR(result.position.x, c.expected.x, 0.03f);
        EXPECT_NEAR(result.position.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(result.position.z, c.expected.z, 0.03f);
        EXPECT_EQ(result.blocked, c.blocked);
        EXPECT_EQ(result.depenetrated, c.depenetrated);
        if (wall != nullptr) {
            // The wall has to be gone before the next row, or the free moves would run into it.
            World().DestroyImmediate(*wall);
        }
    }
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(KinematicMoveTest, OwnCollidersAndAFloorUnderTheBoxDoNotHoldItBack) {
    // This collider fills exactly the space the moved box starts in, so without ignoreBelow the
    // start would count as an overlap.
    engine::Object& self = Box("Self", Vec3(0, 0, 0), Vec3(1, 1, 1));
    Box("Floor", Vec3(0, -0.6f, 0), Vec3(40, 0.4f, 40)); // overlaps the box's bottom by a tenth
    KinematicBox box;
    box.ignoreBelow = &self.GetTransform();
    const engine::KinematicMoveResult result = engine::MoveKinematicBox(Physics(), Vec3(0), Vec3(2, 0, 0), box);
    EXPECT_NEAR(result.position.x, 2.0f, 1e-3f);
    EXPECT_NEAR(result.position.y, 0.0f, 1e-4f) << "a floor pushes out of the plane only, so it is left alone";
    EXPECT_FALSE(result.blocked);
}

TEST_F(KinematicMoveTest, TwoBoxesStartingInsideEachOtherArePushedApart) {
    // Other spans x from -0.2 to 0.8 and the queried box from -0.5 to 0.5, so they share 0.7 along
    // x, far less than the full unit they share along y and z. The shortest way out is therefore
    // towards negative x.
    engine::Object& other = Box("Other", Vec3(0.3f, 0, 0), Vec3(1, 1, 1));
    const std::vector<engine::Penetration3D> overlaps = Physics().BoxPenetrations(Vec3(0), Vec3(0.5f));
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_EQ(overlaps[0].collider, other.GetComponent<engine::BoxCollider>());
    EXPECT_NEAR(overlaps[0].depth, 0.7f, 0.05f);
    EXPECT_NEAR(overlaps[0].normal.x, -1.0f, 1e-3f) << "out of the other box, away from it";

    // A zero move still resolves the overlap; nothing but the push can change the position here.
    const engine::KinematicMoveResult result = engine::MoveKinematicBox(Physics(), Vec3(0), Vec3(0), KinematicBox{});
    EXPECT_TRUE(result.depenetrated);
    // Two unit boxes are clear of each other once their centres are 1 apart, so the box must end
    // at x = -0.7 or further left.
    EXPECT_LE(result.position.x, 0.3f - 1.0f + 1e-3f);
    EXPECT_TRUE(Physics().BoxPenetrations(result.position, Vec3(0.5f)).empty());
}

} // namespace
