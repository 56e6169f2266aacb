/*
 * Drives the dogfight planes, guns, bullets and bot in a headless world, with positions and speeds
 * set by each test instead of a scene file. The fixture registers the components, starts a host
 * with 0.01 s frames and keeps one bullet template, which the guns of the built planes clone. A
 * test places its planes, lets their components start, then calls a component directly or advances
 * the host and reads back transforms, health and bullets. Tests that loop over cases destroy their
 * objects after each round, because one world serves the whole loop.
 */
#include "core/player_health.h"
#include "core/player_id.h"
#include "engine/core/log.h"
#include "engine/host/headless_host.h"
#include "engine/physics/collider3d.h"
#include "engine/physics/physics3d_system.h"
#include "engine/physics/rigidbody3d.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "games/dogfight/dogfight_bot_movement.h"
#include "games/dogfight/dogfight_player_movement.h"
#include "games/dogfight/dogfight_player_shooting.h"
#include "games/dogfight/dogfight_projectile.h"
#include "input/player_joystick_control_handler.h"
#include "input/ui_player_control_joystick.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Object;
using engine::Vec3;
using game::Dogfight_PlayerMovement;
using game::Dogfight_PlayerShooting;

// Compares each axis by itself with an absolute tolerance, so a failure names the axis that is
// off. The reported line lies in this helper; in the looping tests SCOPED_TRACE tells which case
// it was.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class DogfightTest : public ::testing::Test {
protected:
    // Fills the registry before the host is built on it, then assembles the bullet template that
    // Plane hands to the guns, so this has to run before any plane is made.
    void SetUp() override {
        game::RegisterAllComponents(registry);
        engine::HeadlessOptions options;
        // Two frames make one physics step of 0.02 s, and host->Step(1) advances the clock by 0.01
        // s.
        options.frameSeconds = 0.01f;
        host = std::make_unique<engine::HeadlessHost>(registry, options);
        // The bullet the guns clone: a free body with a trigger, as in the scene.
        bulletTemplate = &World().CreateObject("Bullet", &World().TemplateRoot().GetTransform());
        bulletTemplate->AddComponent<game::PlayerID>();
        auto* body = bulletTemplate->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        auto* trigger = bulletTemplate->AddComponent<engine::SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.1f;
        bulletTemplate->AddComponent<game::Dogfight_Projectile>();
        // With no pull on anything, a bullet keeps the velocity it was fired with and one placed
        // by hand stays where it is.
        World().GetSystem<engine::Physics3DSystem>().SetGravity(Vec3(0, 0, 0));
    }

    engine::World& World() { return host->GetWorld(); }

    /// A plane facing yaw degrees (0 = +z) with the scene's parts: trigger collider, health, movement, guns whose
    /// muzzles sit 0.6 to each side and 0.7 ahead.
    Object& Plane(const std::string& name, Vec3 position, float yaw, int id, float maxSpeed = 0.1f) {
        // The plane is only assembled here; its components start with the next RunPendingStarts or
        // host step, so a test can still change fields or add a joystick or bot before that. A
        // maxSpeed of 0 keeps the plane in place, which the tests of guns and bullets use to fix
        // distances.
        Object& plane = World().CreateObject(name);
        plane.tag = "Player";
        plane.GetTransform().SetPosition(position);
        plane.GetTransform().SetEulerAngles(Vec3(0, yaw, 0));
        plane.AddComponent<game::PlayerID>()->myID = id;
        auto* body = plane.AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->isKinematic = true;
        auto* collider = plane.AddComponent<engine::BoxCollider>();
        collider->isTrigger = true;
        // Half the width is 0.9, so a plane placed 7 aside covers 6.1 to 7.9 and one placed 9
        // aside covers 8.1 to 9.9. The cases for target detection depend on these edges.
        collider->size = Vec3(1.8f, 0.6f, 1.8f);
        auto* health = plane.AddComponent<game::PlayerHealth>();
        health->maxHealth = 5;
        health->health = 5;
        plane.AddComponent<Dogfight_PlayerMovement>()->maxSpeed = maxSpeed;
        auto* guns = plane.AddComponent<Dogfight_PlayerShooting>();
        // The left muzzle becomes gunEnd and the right one gunEnd2. As children of the plane they
        // turn and move with it.
        for (float side : {-0.6f, 0.6f}) {
            Object& muzzle = World().CreateObject(name + "Gun", &plane.GetTransform());
            muzzle.GetTransform().SetLocalPosition(Vec3(side, 0, 0.7f));
            (side < 0 ? guns->gunEnd : guns->gunEnd2) = &muzzle;
        }
        guns->shotTemplate.source = bulletTemplate;
        return plane;
    }
    // Both shortcuts dereference the component without a check, so they are meant for objects
    // built by Plane.
    static Dogfight_PlayerMovement& Fly(Object& plane) { return *plane.GetComponent<Dogfight_PlayerMovement>(); }
    static Dogfight_PlayerShooting& Guns(Object& plane) { return *plane.GetComponent<Dogfight_PlayerShooting>(); }
    /// A joystick of the plane's player, handed to the plane's handler, with the stick at input.
    game::UIPlayerControlJoystick& Stick(Object& plane, Vec3 input) {
        // The stick lives on an object of its own, not under the plane, so it stays in the world
        // when the plane is destroyed. The links from movement to handler to stick are set by hand
        // here, before the components start.
        auto* handler = plane.AddComponent<game::PlayerJoystickControlHandler>();
        Object& stickObject = World().CreateObject(plane.name + "Stick");
        auto* stick = stickObject.AddComponent<game::UIPlayerControlJoystick>();
        stick->inputVector = input;
        handler->myJoystick = stick;
        Fly(plane).joystickControlHandler = handler;
        return *stick;
    }
    // Lists the bullets in flight. The template under the template root is not among them: the gun
    // test expects an empty list before the first shot. The pointers hold only as long as their
    // bullets do.
    std::vector<game::Dogfight_Projectile*> Bullets() {
        std::vector<game::Dogfight_Projectile*> found;
        for (auto* bullet : World().FindAll<game::Dogfight_Projectile>()) {
            found.push_back(bullet);
        }
        return found;
    }
    /// Runs whole physics steps of 0.02 s.
    void Steps(int count) { host->StepSeconds(count * 0.02 + 0.001); }

    // Members are destroyed in reverse order, so the host and its world go before the registry
    // they were built on, and the log and fake services outlast them both.
    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    std::unique_ptr<engine::HeadlessHost> host;
    // Belongs to the world; the fixture only points at it.
    Object* bulletTemplate = nullptr;
};

TEST_F(DogfightTest, PlaneFliesAtOneSpeedWhereTheStickPointsAndHoldsOnlyInsideTheDeadZone) {
    struct Case {
        const char* what;
        bool withStick;
        Vec3 input;
        float startYaw;
        Vec3 expectedForward;
        float expectedTravel;
    };
    // 30 physics steps of 0.1 units; at 5 degrees a step every case has turned to its heading well before the end.
    const Case cases[] = {
        {"untouched stick holds the starting course", true, {0, 0, 0}, 90, {1, 0, 0}, 3.0f},
        {"a slight push flies as fast as a full one", true, {0.3f, 0, 0}, 90, {1, 0, 0}, 3.0f},
        {"a push of 0.1 turns the plane on the spot", true, {0, 0.1f, 0}, 90, {0, 0, 1}, 0.0f},
        {"exactly 0.2 still only turns", true, {0, -0.2f, 0}, 90, {0, 0, -1}, 0.0f},
        {"without a joystick the set input steers", false, {-1, 0, 0}, 270, {-1, 0, 0}, 3.0f},
    };
    // The stick's x steers along world x and its y along world z. A quarter turn takes 90 / 5 = 18
    // of the 30 steps. In the cases that travel, the start yaw already matches the heading, so the
    // distance from the start equals the length of the path, 30 * 0.1 = 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object& plane = Plane("P", Vec3(3, 1, 4), c.startYaw, 0);
        if (c.withStick) {
            Stick(plane, c.input);
        } else {
            Fly(plane).SetInputDirection(c.input);
        }
        World().RunPendingStarts();
        // Set after the starts, so the step is 0.02 s whatever they leave there. Steps(30) then
        // runs 30 * 0.02 + 0.001 = 0.601 s, where the extra millisecond keeps rounding from
        // costing the last step.
        World().GetTime().fixedDeltaTime = 0.02f;
        Steps(30);
        ExpectNear(plane.GetTransform().Forward(), c.expectedForward);
        // One step covers 0.1, so a tolerance of 0.02 still catches a single step too many or too
        // few.
        EXPECT_NEAR(glm::length(plane.GetTransform().Position() - Vec3(3, 1, 4)), c.expectedTravel, 0.02f);
        World().DestroyImmediate(plane);
        host->Step(1);
    }
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(DogfightTest, BoxAheadFindsTheFirstOtherPlayersPlaneWithinItsWidthAndReach) {
    struct Case {
        const char* what;
        Vec3 other; // relative to a shooter at the origin facing +z
        bool found;
    };
    const Case cases[] = {
        {"7 aside, 20 ahead", {7, 0, 20}, true},
        {"7 to the other side", {-7, 0, 20}, true},
        {"9 aside: its collider lies wholly outside", {9, 0, 20}, false},
        {"behind the nose", {0, 0, -6}, false},
        {"beyond the sweep's reach", {0, 0, 60}, false},
    };
    // The sweep looks along the shooter's nose. Every other plane carries the same tag and a
    // different id, so within these cases only its place decides whether it is found.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object& shooter = Plane("Shooter", Vec3(0, 1, 0), 0, 0);
        Object& other = Plane("Other", Vec3(0, 1, 0) + c.other, 180, 1);
        World().RunPendingStarts();
        EXPECT_EQ(Guns(shooter).DetectTarget(), c.found ? &other : nullptr);
        World().DestroyImmediate(shooter);
        World().DestroyImmediate(other);
    }

    // An untagged obstacle in front is passed over for the plane behind it; the own plane is never its own target.
    Object& shooter = Plane("Shooter", Vec3(0, 1, 0), 0, 0);
    // The cloud lies across the straight line ahead at z = 10 but has no "Player" tag. The search
    // has to go on past this first hit to reach the plane at z = 30.
    Object& cloud = World().CreateObject("Cloud");
    cloud.GetTransform().SetPosition(Vec3(0, 1, 10));
    cloud.AddComponent<engine::BoxCollider>()->size = Vec3(4, 1, 1);
    Object& far = Plane("Far", Vec3(2, 1, 30), 0, 1);
    World().RunPendingStarts();
    EXPECT_EQ(Guns(shooter).DetectTarget(), &far);
    World().DestroyImmediate(far);
    // The shooter still has the tag and a collider, yet it is not returned. Target() gives what
    // the latest DetectTarget found, so it is empty as well.
    EXPECT_EQ(Guns(shooter).DetectTarget(), nullptr);
    EXPECT_EQ(Guns(shooter).Target(), nullptr);
}

TEST_F(DogfightTest, GunsFireTheFrameATargetAppearsAndThenWaitTheirCooldown) {
    Object& shooter = Plane("Shooter", Vec3(0, 1, 0), 0, 3, 0);
    World().RunPendingStarts();
    // Three idle seconds take the cooldown far below zero, so the guns are ready when a target
    // turns up.
    host->StepSeconds(3.0);
    EXPECT_TRUE(Bullets().empty());
    EXPECT_LT(Guns(shooter).CurrentShotCooldown(), -1.5f) << "the cooldown runs on below zero without a target";

    // Created after the idle time and started by the very step that follows, in which both muzzles
    // have to fire.
    Plane("Target", Vec3(0, 1, 20), 90, 1, 0);
    host->Step(1);
    ASSERT_EQ(Bullets().size(), 2u) << "one pair in the very frame the target came into the box";
    // The wait between pairs is 0.3 s: nothing new after 0.29 s, a second pair after 0.31 s. At 10
    // units a second the first pair has covered about 3 of the 20 units to the target by then, so
    // both pairs are still in the air to be counted.
    host->StepSeconds(0.29);
    EXPECT_EQ(Bullets().size(), 2u);
    host->StepSeconds(0.02);
    EXPECT_EQ(Bullets().size(), 4u);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(DogfightTest, PairFliesParallelTowardsTheLeadPointWithTheShootersID) {
    Object& shooter = Plane("Shooter", Vec3(0, 1, 0), 0, 2, 0);
    Object& target = Plane("Target", Vec3(3, 1, 13), 90, 4, 0);
    // The target's maxSpeed is 0 and no frame runs in this test, so it stays put while the guns
    // read this speed for their lead.
    Fly(target).SetCurrentSpeedVector(Vec3(0.5f, 0, 0));
    World().RunPendingStarts();
    // DetectTarget stores the target which the aim and Shoot use below, so it has to come first.
    ASSERT_EQ(Guns(shooter).DetectTarget(), &target);

    // d = (3, 0, 13); the lead runs along the target's heading by speed x |d| / 1.3, then on by d's horizontal part.
    const Vec3 d(3, 0, 13);
    // In numbers: |d| is the root of 178, about 13.34, so the lead is 0.5 * 13.34 / 1.3, about
    // 5.13. The aim point is (3 + 5.13 + 3, 1 + 0.15, 13 + 13), about (11.13, 1.15, 26).
    const Vec3 expected = Vec3(3, 1, 13) + Vec3(1, 0, 0) * 0.5f * glm::length(d) / 1.3f + d + Vec3(0, 0.15f, 0);
    ExpectNear(Guns(shooter).GetExpectedTargetPosition(), expected);

    Guns(shooter).Shoot();
    const auto bullets = Bullets();
    ASSERT_EQ(bullets.size(), 2u);
    // Both bullets take the direction measured from the left muzzle. That makes them fly parallel,
    // 1.2 apart, instead of meeting at the aim point.
    const Vec3 direction = glm::normalize(expected - Guns(shooter).gunEnd->GetTransform().Position());
    for (auto* bullet : bullets) {
        EXPECT_EQ(bullet->myPlayerID, 2);
        EXPECT_EQ(bullet->GetComponent<game::PlayerID>()->myID, 2);
        // The tolerance is ten times wider than for the direction, because the speed of 10
        // multiplies any rounding in it.
        ExpectNear(bullet->GetComponent<engine::Rigidbody>()->Velocity(), direction * 10.0f, 1e-2f);
        ExpectNear(bullet->GetTransform().Forward(), direction);
    }
    ExpectNear(bullets[1]->GetTransform().Position() - bullets[0]->GetTransform().Position(), Vec3(1.2f, 0, 0));

    // Without a target the guns do nothing.
    World().DestroyImmediate(target);
    // Looking again clears the stored target, so Shoot adds nothing to the two bullets already
    // there.
    Guns(shooter).DetectTarget();
    Guns(shooter).Shoot();
    EXPECT_EQ(Bullets().size(), 2u);
}

TEST_F(DogfightTest, BulletIgnoresItsOwnPlaneHitsAnotherAndEndsOnTheBorder) {
    struct Case {
        const char* what;
        int ownerOfTouchedPlane; // -1: the border
        bool bulletEnds;
        int healthAfter;
    };
    const Case cases[] = {
        {"own plane", 0, false, 5},
        {"other player's plane", 2, true, 4},
        {"border", -1, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* touched = nullptr;
        if (c.ownerOfTouchedPlane >= 0) {
            touched = &Plane("Touched", Vec3(0, 1, 0), 0, c.ownerOfTouchedPlane, 0);
        } else {
            touched = &World().CreateObject("Border");
            touched->tag = "DeathTrigger";
            touched->AddComponent<engine::BoxCollider>()->size = Vec3(4, 2, 1);
            touched->GetTransform().SetPosition(Vec3(0, 1, 0));
        }
        // Placed at z = 0.3, the bullet starts inside the plane's box, which reaches to 0.9, and
        // inside the border's, which reaches to 0.5. It gets no speed, so the contact alone
        // decides the outcome.
        Object& bullet = World().Clone(*bulletTemplate, Vec3(0, 1, 0.3f), engine::Quat(1, 0, 0, 0));
        bullet.GetComponent<game::Dogfight_Projectile>()->SetPlayerID(0);
        // The reference turns empty once the bullet is destroyed, so it can be asked after the
        // steps where a plain pointer could not.
        engine::Ref<Object> bulletRef = &bullet;
        host->StepSeconds(0.05);
        EXPECT_EQ(!bulletRef, c.bulletEnds);
        // The border has no health, so healthAfter is compared for the planes only: 5 stays 5 on
        // the own plane and becomes 4 on the other one.
        if (auto* health = touched->GetComponent<game::PlayerHealth>()) {
            EXPECT_EQ(health->health, c.healthAfter);
        }
        World().DestroyImmediate(*touched);
        if (bulletRef) {
            World().DestroyImmediate(*bulletRef);
        }
        host->Step(1);
    }
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(DogfightTest, DeadlyBorderTakesAPlaneDownWhateverItsHealth) {
    for (int health : {1, 5, 100}) {
        SCOPED_TRACE(health);
        Object& border = World().CreateObject("Border");
        border.tag = "DeathTrigger";
        border.AddComponent<engine::BoxCollider>()->size = Vec3(10, 3, 0.5f);
        // The border's near face is at 2 - 0.25 = 1.75 and the plane's nose starts at 0.9. At 0.1
        // a step the gap of 0.85 is closed in the ninth of the 25 steps.
        border.GetTransform().SetPosition(Vec3(0, 1, 2));
        Object& plane = Plane("Doomed", Vec3(0, 1, 0), 0, 1);
        // Set apart from maxHealth, so that 100 also shows the border taking everything at once
        // and not a fixed amount.
        plane.GetComponent<game::PlayerHealth>()->health = health;
        Fly(plane).SetInputDirection(Vec3(0, 1, 0));
        Steps(25);
        EXPECT_EQ(plane.GetComponent<game::PlayerHealth>()->health, 0);
        // The plane is switched off, not destroyed, which is why its health can still be read.
        EXPECT_FALSE(plane.ActiveSelf());
        World().DestroyImmediate(plane);
        World().DestroyImmediate(border);
        host->Step(1);
    }
    // Another plane flying through is no border.
    Object& first = Plane("First", Vec3(0, 1, 0), 0, 0, 0);
    // The two boxes overlap from z = -0.4 to 0.9 from the beginning, so the planes touch
    // throughout these steps.
    Object& second = Plane("Second", Vec3(0, 1, 0.5f), 0, 1, 0);
    Steps(5);
    EXPECT_EQ(first.GetComponent<game::PlayerHealth>()->health, 5);
    EXPECT_EQ(second.GetComponent<game::PlayerHealth>()->health, 5);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(DogfightTest, BotTakesOverAndTurnsAcrossAnotherPlanesLineOfFlight) {
    Object& bot = Plane("Bot", Vec3(0, 1, -5), 0, 1, 0);
    // The stick points along +x, away from the heading the bot should choose, so a plane still
    // obeying it would fail below.
    game::UIPlayerControlJoystick& stick = Stick(bot, Vec3(1, 0, 0));
    Plane("Other", Vec3(2, 1, 0), 90, 0, 0);
    auto* pilot = bot.AddComponent<game::Dogfight_BotMovement>();
    World().RunPendingStarts();
    // The other plane at (2, 0) heads along +x, and the two candidates lie 10 units before and
    // behind it. From the bot at (0, -5), the point (-8, 0) gives the direction (-8, 5), whose
    // second part is world z.
    EXPECT_FALSE(Fly(bot).joystickControlHandler) << "the bot let go of the joystick";
    // Ahead (12, 0) and behind (-8, 0): behind is nearer the centre.
    const Vec3 expected = glm::normalize(Vec3(-8, 5, 0));
    ExpectNear(Fly(bot).InputDirection(), expected);
    // Moving the stick after the handover must not change the input the bot has set.
    stick.inputVector = Vec3(0, -1, 0);
    host->Step(5);
    ExpectNear(Fly(bot).InputDirection(), expected);
    // The first heading change after the one on start comes 4 s later, the next within the drawn range.
    EXPECT_NEAR(pilot->DirectionTimeLeft(), 4.0f - 5 * 0.01f, 1e-3f);
    // By now 4.05 s have passed since the start, so the new interval, drawn between 2 and 8 s, has
    // run for about 0.05 s. The lower limit leaves 0.1 s for that.
    host->StepSeconds(4.0);
    EXPECT_GE(pilot->DirectionTimeLeft(), 2.0f - 0.1f);
    EXPECT_LE(pilot->DirectionTimeLeft(), 8.0f);
}

} // namespace
