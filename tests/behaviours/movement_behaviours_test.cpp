/*
 * Steps moving, turning and speed-limiting behaviours in a headless world and compares positions,
 * angles and velocities with values worked out by hand. Expected values rest on sixty steps a
 * second, so frame counts turn directly into seconds. Several cases put two influences on one
 * object, such as a second mover or a turning parent, to show that a behaviour changes just its
 * own part of the transform. Fields a test does not set keep the component's defaults, and some
 * expected numbers depend on those.
 */
#include "behaviours/keep_z_rotation.h"
#include "behaviours/limit_velocity.h"
#include "behaviours/move_in_direction.h"
#include "behaviours/moving_platform.h"
#include "behaviours/register_behaviours.h"
#include "behaviours/rotate_around.h"
#include "behaviours/rotate_around_in_steps.h"
#include "behaviours/set_move_in_direction_speed.h"
#include "engine/host/headless_host.h"
#include "engine/physics/rigidbody2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

engine::Registry& WithBehaviours(engine::Registry& registry) {
    game::RegisterBehaviours(registry);
    return registry;
}

class MovementBehaviours : public ::testing::Test {
protected:
    engine::Registry registry;
    engine::HeadlessHost host{WithBehaviours(registry)};
    engine::World& world = host.GetWorld();
};

// Angle of a rotation about z in degrees, 0..360.
float ZDegrees(const engine::Quat& rotation) {
    return engine::EulerFromQuat(rotation).z;
}

TEST_F(MovementBehaviours, MovingPlatformPingPongsOnItsAxisWhileAnotherBehaviourMovesTheOther) {
    engine::Object& platform = world.CreateObject("Platform");
    platform.GetTransform().SetPosition({5, 1, 2});
    auto* moving = platform.AddComponent<game::MovingPlatform>();
    moving->distance = 2;
    moving->speed = 1;
    // A random phase would make the heights below unpredictable; without it the platform leaves
    // from its starting point.
    moving->randomizeStartOffset = false;
    auto* drift = platform.AddComponent<game::MoveInDirection>();
    drift->direction = {1, 0, 0};
    drift->speed = 1;

    struct Case {
        int frames;
        float y;
    };
    // Period 2 * distance / speed = 4 s: up to +2 at 2 s, back to the start at 4 s.
    const std::vector<Case> cases = {{60, 2}, {120, 3}, {180, 2}, {240, 1}, {270, 1.5f}};
    int stepped = 0;
    for (const Case& c : cases) {
        // The table holds frames since the start, so just the difference from the previous row is
        // stepped.
        host.Step(c.frames - stepped);
        stepped = c.frames;
        const engine::Vec3 p = platform.GetTransform().Position();
        EXPECT_NEAR(p.y, c.y, 1e-3f) << "after " << c.frames << " frames";
        // The drift must add up undisturbed: x is 6 after 60 frames and 9.5 after 270. A platform
        // that wrote back its whole starting position would pull x back to 5.
        EXPECT_NEAR(p.x, 5.0f + static_cast<float>(c.frames) / 60.0f, 1e-3f);
        EXPECT_FLOAT_EQ(p.z, 2);
    }
}

TEST_F(MovementBehaviours, MovingPlatformWithoutDistanceOrSpeedHoldsStill) {
    engine::Object& still = world.CreateObject("NoDistance");
    auto* noDistance = still.AddComponent<game::MovingPlatform>();
    // A zero distance also means a zero period. The exact comparison with the origin below would
    // fail if that turned the position into NaN.
    noDistance->distance = 0;
    engine::Object& phased = world.CreateObject("NoSpeed");
    auto* noSpeed = phased.AddComponent<game::MovingPlatform>();
    noSpeed->speed = 0;
    noSpeed->distance = 4;
    noSpeed->randomizeStartOffset = false;
    // The offset is measured along the way there and back, 2 * 4 = 8 units long. At 6 the platform
    // is 2 past the turning point at 4, which leaves it at height 2.
    noSpeed->startOffset = 6; // three quarters of the period: on the way back, at 2
    host.Step(90);
    EXPECT_EQ(still.GetTransform().Position(), engine::Vec3(0, 0, 0));
    EXPECT_NEAR(phased.GetTransform().Position().y, 2, 1e-5f);
}

TEST_F(MovementBehaviours, MoveInDirectionBoostWearsOffToExactlyZeroButANegativeOneStays) {
    engine::Object& object = world.CreateObject("Mover");
    auto* mover = object.AddComponent<game::MoveInDirection>();
    mover->direction = {0, 1, 0};
    mover->AddTemporarySpeedBoost(4);
    host.Step(60);
    // The boost falls by 2 a second, from 4 to 2 in 60 frames, so it runs out at frame 120.
    EXPECT_NEAR(mover->temporarySpeedBoost, 2, 1e-3f);
    host.Step(70);
    // Ten frames past the end, an exact zero shows that the decay stops there and does not run on
    // below it.
    EXPECT_EQ(mover->temporarySpeedBoost, 0);
    // Moved with the falling boost only: the area under 4 -> 0 over 2 s.
    EXPECT_NEAR(object.GetTransform().Position().y, 4, 0.1f);

    mover->AddTemporarySpeedBoost(-1);
    host.Step(30);
    EXPECT_EQ(mover->temporarySpeedBoost, -1);
    // Half a second at -1 takes the object back by 0.5, from about 4 to 3.5.
    EXPECT_NEAR(object.GetTransform().Position().y, 3.5f, 0.1f);
}

TEST_F(MovementBehaviours, RotateAroundInStepsIgnoringTheParentStepsExactlyOnceInWorldSpace) {
    engine::Object& parent = world.CreateObject("Spinner");
    auto* spin = parent.AddComponent<game::RotateAround>();
    spin->direction = {0, 0, 1};
    spin->speed = 7; // degrees per sixtieth of a second: 7 per frame
    engine::Object& child = world.CreateObject("Hand", &parent.GetTransform());
    auto* steps = child.AddComponent<game::RotateAroundInSteps>();
    steps->direction = {0, 0, 1};
    steps->ignoreParentRotation = true;

    std::vector<int> stepFrames;
    std::vector<float> stepAngles;
    // Room for four steps even if each takes 16 frames, 4 * 16 = 64.
    for (int frame = 1; frame <= 64; ++frame) {
        host.Step();
        const float angle = ZDegrees(child.GetTransform().Rotation());
        // Finds angles on a multiple of 30 within 0.01 degrees. The shift lets a value just below
        // count as well: 29.995 becomes 30.005 and leaves 0.005. The second condition below drops
        // the starting angle of zero.
        const float fromStep = std::fmod(angle + 0.01f, 30.0f);
        if (fromStep < 0.02f && std::fabs(angle) > 0.01f) {
            stepFrames.push_back(frame);
            stepAngles.push_back(angle);
        }
    }
    ASSERT_GE(stepAngles.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(stepAngles[i], 30.0f * static_cast<float>(i + 1), 0.02f);
        if (i > 0) {
            // Between steps the parent carries the child on by 7 degrees a frame, and no multiple
            // of 7 below 30 frames is also a multiple of 30. So only the frames in which a step is
            // taken are recorded, and the gap measures the interval.
            const int gap = stepFrames[i] - stepFrames[i - 1];
            EXPECT_TRUE(gap == 15 || gap == 16) << "gap " << gap;
        }
    }
}

TEST_F(MovementBehaviours, KeepZRotationHoldsZWhileXAndYTurnFreely) {
    engine::Object& object = world.CreateObject("Upright");
    object.GetTransform().SetEulerAngles({0, 0, 90});
    object.AddComponent<game::KeepZRotation>();
    // Lets the component run once while z is still 90; the turns below overwrite z, so the angle
    // it restores must have been remembered from before.
    host.Step();
    const std::vector<engine::Vec3> turns = {{30, 0, 0}, {30, 45, 10}, {0, 120, 200}};
    for (const engine::Vec3& turn : turns) {
        object.GetTransform().SetEulerAngles(turn);
        host.Step();
        const engine::Vec3 angles = object.GetTransform().EulerAngles();
        EXPECT_NEAR(angles.z, 90, 1e-3f);
        EXPECT_NEAR(angles.x, turn.x, 1e-3f);
        EXPECT_NEAR(angles.y, turn.y, 1e-3f);
    }
}

TEST_F(MovementBehaviours, LimitVelocityCapsOnlyFastBodiesAndKeepsTheirDirection) {
    struct Case {
        engine::Vec2 velocity;
        engine::Vec2 expected;
    };
    // The limit in force is the component's default of 5. A velocity of (6, 8) has length 10 and
    // is halved to (3, 4), while (1, -2) is about 2.24 long and passes unchanged.
    const std::vector<Case> cases = {{{6, 8}, {3, 4}}, {{1, -2}, {1, -2}}, {{-20, 0}, {-5, 0}}};
    for (const Case& c : cases) {
        engine::Object& object = world.CreateObject("Ball");
        auto* body = object.AddComponent<engine::Rigidbody2D>();
        // Gravity would add downward speed during the step and blur the expected y.
        body->SetGravityScale(0);
        object.AddComponent<game::LimitVelocity>();
        host.Step();
        body->SetVelocity(c.velocity);
        host.Step();
        EXPECT_NEAR(body->Velocity().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(body->Velocity().y, c.expected.y, 1e-3f);
        world.DestroyImmediate(object);
    }
}

TEST_F(MovementBehaviours, SetMoveInDirectionSpeedReachesInactiveObjectsAndTemplatesWithTheTag) {
    engine::Object& active = world.CreateObject("Active");
    active.tag = "Player";
    auto* activeMover = active.AddComponent<game::MoveInDirection>();
    engine::Object& sleeping = world.CreateObject("Sleeping");
    sleeping.tag = "Player";
    auto* sleepingMover = sleeping.AddComponent<game::MoveInDirection>();
    sleeping.SetActive(false);
    // Placed under the template root, so it stands for an object that is not in play but is copied
    // later.
    engine::Object& stored = world.CreateObject("Stored", &world.TemplateRoot().GetTransform());
    stored.tag = "Player";
    auto* storedMover = stored.AddComponent<game::MoveInDirection>();
    engine::Object& other = world.CreateObject("Other");
    auto* otherMover = other.AddComponent<game::MoveInDirection>();
    otherMover->speed = 3;

    world.CreateObject("Tuner").AddComponent<game::SetMoveInDirectionSpeed>();
    host.Step();

    EXPECT_EQ(activeMover->speed, 14);
    EXPECT_EQ(sleepingMover->speed, 14);
    EXPECT_EQ(storedMover->speed, 14);
    EXPECT_EQ(otherMover->speed, 3);
    // Cloned after the change, so the copy shows that the new speed was written to the template
    // itself and reaches later spawns.
    engine::Object& clone = world.Clone(stored, {0, 0, 0}, engine::Quat(1, 0, 0, 0));
    EXPECT_EQ(clone.GetComponent<game::MoveInDirection>()->speed, 14);
}

} // namespace
