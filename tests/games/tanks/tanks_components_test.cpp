/*
 * Builds small tank worlds in code, advances them on a headless host and compares positions, aim,
 * cooldowns, health and text with numbers worked out by hand. The base fixture registers the
 * components, starts the host and prepares the path and shell templates that guns clone; its
 * helpers then assemble complete tanks and count the shells in flight. A derived fixture adds
 * shells that can touch things and sparks that mark where something ended. Tests set fields first
 * and step afterwards, since component starts and updates run from the stepping calls. Where a
 * test loops over cases, it removes its tanks between them so that one case cannot disturb the
 * next.
 */
#include "core/player_health.h"
#include "core/player_id.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/graphics/text_mesh.h"
#include "engine/host/headless_host.h"
#include "engine/path/path_3d.h"
#include "engine/path/path_follower.h"
#include "engine/physics/collider3d.h"
#include "engine/physics/rigidbody3d.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "games/tanks/tanks_bot_movement.h"
#include "games/tanks/tanks_power_up_quick_shot.h"
#include "games/tanks/tanks_projectile.h"
#include "games/tanks/tanks_projectile_path_builder.h"
#include "games/tanks/tanks_sudden_death.h"
#include "games/tanks/tanks_tank_movement.h"
#include "games/tanks/tanks_tank_shooting.h"
#include "input/player_joystick_control_handler.h"
#include "input/ui_player_control_joystick.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Object;
using engine::Vec3;
using game::Tanks_TankMovement;
using game::Tanks_TankShooting;

// Compares axis by axis, so the tolerance applies to each component and not to the distance, and a
// failure shows which axis is off. The checks are non-fatal: all three are reported and the
// calling test goes on.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Each test gets a fresh instance with its own world, so ids, names and positions can be reused
// freely between tests.
class TanksTest : public ::testing::Test {
protected:
    // The component types are registered before the host is built on that registry and before the
    // first AddComponent call. Derived fixtures have to call this before they touch World().
    void SetUp() override {
        game::RegisterAllComponents(registry);
        engine::HeadlessOptions options;
        // Tests convert frames to seconds with the same member, so the host and their expectations
        // share one frame length.
        options.frameSeconds = frameSeconds;
        host = std::make_unique<engine::HeadlessHost>(registry, options);
        // Templates the guns clone: a path object, and a shell with no collider so that it never ends.
        pathTemplate = &World().CreateObject("Path", &World().TemplateRoot().GetTransform());
        pathTemplate->AddComponent<engine::Path3D>();
        // The arc runs from muzzle to target and ends there; a closed loop would lead the shell
        // back to the gun.
        pathTemplate->AddComponent<game::Tanks_ProjectilePathBuilder>()->closedLoop = false;
        shellTemplate = &World().CreateObject("Shell", &World().TemplateRoot().GetTransform());
        shellTemplate->AddComponent<game::PlayerID>();
        shellTemplate->AddComponent<game::Tanks_Projectile>();
        // With Stop a shell that reaches the end of its arc stays there, so the number of shells
        // equals the number of shots fired so far. The cooldown test relies on that.
        shellTemplate->AddComponent<engine::PathFollower>()->endOfPathInstruction = engine::EndOfPathInstruction::Stop;
    }

    // Valid only once SetUp has created the host.
    engine::World& World() { return host->GetWorld(); }

    /// A tank facing yaw degrees (0 = +z): body, collider, health, movement, and a gun whose muzzle sits 1 unit ahead.
    Object& Tank(const std::string& name, Vec3 position, float yaw, int id) {
        // Top hangs under the tank and gun under the top, so turning the turret swings the muzzle
        // round with it. At the origin the muzzle is at (0, 0.5, 1) for yaw 0 and at (1, 0.5, 0)
        // for yaw 90.
        Object& tank = World().CreateObject(name);
        tank.tag = "Player";
        tank.GetTransform().SetPosition(position);
        tank.GetTransform().SetEulerAngles(Vec3(0, yaw, 0));
        tank.AddComponent<game::PlayerID>()->myID = id;
        auto* body = tank.AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        // Kinematic and without gravity, the hull is moved by its movement component and not by
        // forces, so travel can be predicted exactly.
        body->isKinematic = true;
        // Half extents are 0.5 across and 0.6 along the hull; the wall test derives its limits
        // from them.
        tank.AddComponent<engine::BoxCollider>()->size = Vec3(1, 0.6f, 1.2f);
        tank.AddComponent<game::PlayerHealth>()->health = 3;
        tank.AddComponent<Tanks_TankMovement>()->maxSpeed = 0.1f;
        Object& top = World().CreateObject(name + "Top", &tank.GetTransform());
        top.GetTransform().SetLocalPosition(Vec3(0, 0.5f, 0));
        Object& gun = World().CreateObject(name + "Gun", &top.GetTransform());
        gun.GetTransform().SetLocalPosition(Vec3(0, 0, 1));
        auto* shooting = tank.AddComponent<Tanks_TankShooting>();
        shooting->tankTop = &top;
        shooting->gunPoint = &gun;
        shooting->pathTemplate.source = pathTemplate;
        shooting->projectileTemplate.source = shellTemplate;
        // Shells all but stand still and never speed up unless a test asks for it, which keeps
        // unrelated shots from mattering.
        shooting->projectileSpeed = 0.001f;
        shooting->projectileSpeedIncreasement = 0;
        return tank;
    }
    // This and Drive dereference without a check, so they are for objects made by Tank(), which
    // carry both components.
    static Tanks_TankShooting& Gun(Object& tank) { return *tank.GetComponent<Tanks_TankShooting>(); }
    static Tanks_TankMovement& Drive(Object& tank) { return *tank.GetComponent<Tanks_TankMovement>(); }
    // A negative owner counts all shells. The shell template must not show up in FindAll: tests
    // expect zero before the first shot.
    size_t ShellCount(int owner = -1) {
        size_t count = 0;
        for (const auto* shell : World().FindAll<game::Tanks_Projectile>()) {
            // The conditional binds last, so this reads as (owner < 0 || same owner) ? 1 : 0.
            count += owner < 0 || shell->myPlayerID == owner ? 1 : 0;
        }
        return count;
    }

    float frameSeconds = 0.01f;
    platform::ScopedFakeServices fakes;
    engine::LogCapture log;
    engine::Registry registry;
    // Declared after the registry it is built on, so it is destroyed first. The two template
    // pointers below refer to objects in its world and own nothing.
    std::unique_ptr<engine::HeadlessHost> host;
    Object* pathTemplate = nullptr;
    Object* shellTemplate = nullptr;
};

// Stick input (x, y) maps to the ground as (x, 0, y), so (0, -1) means facing -z. The pair 0.2 and
// 0.21 brackets the threshold: the first must not move at all, the second covers 20 x 0.21 x 0.1 =
// 0.42.
TEST_F(TanksTest, DeflectionAboveTwoTenthsDrivesAndAtOrBelowOnlyTurns) {
    struct Case {
        Vec3 input;
        float startYaw;
        Vec3 expectedForward;
        float expectedTravel;
    };
    // 20 physics steps; facing the heading already, so any travel is a straight line of 20 x deflection x 0.1.
    const Case cases[] = {
        {{0.2f, 0, 0}, 90, {1, 0, 0}, 0.0f},
        {{0.21f, 0, 0}, 90, {1, 0, 0}, 20 * 0.21f * 0.1f},
        {{0, -1, 0}, 180, {0, 0, -1}, 2.0f},
        // Before the first touch the input is zero: the tank turns to face +z and stands.
        {{0, 0, 0}, 90, {0, 0, 1}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input " << c.input.x << "," << c.input.y);
        Object& tank = Tank("T", Vec3(3, 0, 4), c.startYaw, 0);
        Drive(tank).SetInputDirection(c.input);
        Drive(tank).StartMoving();
        // Starts run before the clock moves, so the 20 physics steps are not shared with start-up
        // work.
        World().RunPendingStarts();
        World().GetTime().fixedDeltaTime = 0.02f;
        // The extra millisecond keeps rounding from losing the twentieth step: 20 x 0.02 = 0.4 s,
        // stepped as 0.401 s.
        host->StepSeconds(20 * 0.02 + 0.001);
        ExpectNear(tank.GetTransform().Forward(), c.expectedForward, 1e-3f);
        // At full deflection one step is 0.1, so a single missing or surplus step breaks the 0.03
        // tolerance.
        EXPECT_NEAR(glm::length(tank.GetTransform().Position() - Vec3(3, 0, 4)), c.expectedTravel, 0.03f);
        // The current speed is the stick's deflection, not the distance covered: it reads 0.2 even
        // in the case where the tank stands still.
        EXPECT_NEAR(Drive(tank).GetCurrentSpeed(), glm::length(c.input), 1e-6f);
        World().DestroyImmediate(tank);
        host->Step(1);
    }
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

// Both cases start with the hull already facing its input, so no turn bends the approach.
TEST_F(TanksTest, HullStopsAtAWallAndSlidesAlongIt) {
    struct Case {
        const char* what;
        float yaw;
        Vec3 input;
        bool slides;
    };
    // A wall whose face is at z = 3; the hull's front starts 0.6 from the centre, at z = 0.6.
    const Case cases[] = {
        {"head on", 0, {0, 1, 0}, false},
        {"at an angle", 45, {0.7071f, 0.7071f, 0}, true},
    };
    Object& wall = World().CreateObject("Wall");
    wall.GetTransform().SetPosition(Vec3(0, 0.3f, 3.5f));
    // One unit thick around z = 3.5, the wall has its near face at z = 3. It spans x from -20 to
    // 20, leaving ample room to slide without passing its end.
    wall.AddComponent<engine::BoxCollider>()->size = Vec3(40, 2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object& tank = Tank("T", Vec3(0, 0, 0), c.yaw, 0);
        Drive(tank).SetInputDirection(c.input);
        Drive(tank).StartMoving();
        host->StepSeconds(2.0);
        const Vec3 at = tank.GetTransform().Position();
        // The box's corner reaches furthest when turned; the centre must never come within half a hull of the face.
        EXPECT_LT(at.z, 3.0f - 0.5f);
        // The lower bound proves that the tank really came up to the wall. Head on, the centre can
        // get to about 3 - 0.6 = 2.4; turned by 45 degrees the corner reaches (0.5 + 0.6) x 0.7071
        // = 0.78 ahead, which leaves about 2.2.
        EXPECT_GT(at.z, 1.5f);
        if (c.slides) {
            EXPECT_GT(at.x, 2.0f);
        } else {
            EXPECT_NEAR(at.x, 0.0f, 1e-3f);
        }
        World().DestroyImmediate(tank);
        host->Step(1);
    }
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

// StartMoving is never called here. The input points to +z while the hull faces +x, so either a
// turn or a drive would show.
TEST_F(TanksTest, StoppedTankNeitherTurnsNorDrives) {
    Object& tank = Tank("T", Vec3(0, 0, 0), 90, 0);
    Drive(tank).SetInputDirection(Vec3(0, 1, 0));
    host->Step(30);
    ExpectNear(tank.GetTransform().Position(), Vec3(0, 0, 0));
    ExpectNear(tank.GetTransform().Forward(), Vec3(1, 0, 0));
}

TEST_F(TanksTest, TargetIsTheNearestActiveOtherTankAndTiesKeepTheEarlierOne) {
    Object& shooter = Tank("Shooter", Vec3(0, 0, 0), 0, 0);
    // East and West are both 5 away from the shooter, so the distance cannot decide and East wins
    // by having been created first.
    Object& east = Tank("East", Vec3(5, 0, 0), 0, 1);
    Object& west = Tank("West", Vec3(-5, 0, 0), 0, 2);
    Object& far = Tank("Far", Vec3(0, 0, 10000), 0, 3);
    host->Step(1);
    EXPECT_EQ(Gun(shooter).target.Get(), &east);
    // From West the shooter is 5 away and East 10, so this pick rests on distance alone.
    EXPECT_EQ(Gun(west).target.Get(), &shooter);

    // Inactive tanks drop out, and the target is chosen anew during stepping instead of being
    // kept.
    east.SetActive(false);
    host->Step(1);
    EXPECT_EQ(Gun(shooter).target.Get(), &west);

    // A tank 10000 away is never chosen, so with the others gone there is no target.
    west.SetActive(false);
    host->Step(1);
    // The old target must be cleared to null, not left pointing at a deactivated tank. The limit
    // holds in both directions, so Far finds nobody either.
    EXPECT_EQ(Gun(shooter).target.Get(), nullptr);
    EXPECT_EQ(Gun(far).target.Get(), nullptr);
}

TEST_F(TanksTest, TurretTurnsAboutTheVerticalOnlyAndAtMostItsSpeedPerFrame) {
    Object& shooter = Tank("Shooter", Vec3(0, 0, 0), 0, 0);
    // Above and to the right: the turret must not tilt up towards it.
    Tank("Target", Vec3(8, 3, 8), 0, 1);
    // Five frames at 2 degrees allow at most 10 degrees of turn, well short of the target's
    // direction, so the limit and not the goal decides the result.
    Gun(shooter).cannonRotationSpeed = 2;
    host->Step(5);
    const Vec3 euler = Gun(shooter).tankTop->GetTransform().EulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3f);
    EXPECT_NEAR(euler.z, 0, 1e-3f);
    // Two degrees a frame of the full turn, part of which is the tilt that is then dropped.
    EXPECT_GT(euler.y, 5.0f);
    EXPECT_LE(euler.y, 10.0f + 1e-3f);
    // Now 65 frames have passed, enough for 130 degrees, so the turret has settled on its aim.
    host->Step(60);
    // The comparison uses the predicted point because the turret aims there and not at the
    // target's own position. With yaw 0 along +z the angle is atan2(x, z), not atan2(z, x).
    const Vec3 aim = Gun(shooter).GetExpectedTargetPosition() - Gun(shooter).tankTop->GetTransform().Position();
    EXPECT_NEAR(Gun(shooter).tankTop->GetTransform().EulerAngles().y, glm::degrees(std::atan2(aim.x, aim.z)), 0.05f);
}

TEST_F(TanksTest, LeadPredictionFollowsTheTargetsMotionState) {
    struct Case {
        const char* what;
        bool isMoving;
        Vec3 speedVector;
        Vec3 expected;
    };
    // Shooter at the origin facing +x with its muzzle at (1, 0.5, 0); target at (6, 0, 0) facing +z, so d = (5, -0.5,
    // 0) and |d| = 5.02494.
    const float distance = std::sqrt(25.25f);
    // A standing target has its speed vector ignored, hence the non-zero one in the first case.
    // With zero input the offset d is added once more: 6 + 5 = 11. At half deflection the lead
    // along +z is 0.5 x 5.02494 / 1.3 = 1.933. The aim height is 0.15 in all three.
    const Case cases[] = {
        {"standing: one unit along the shooter's own forward", false, {1, 0, 0}, {7, 0.15f, 0}},
        {"moving with zero input: as far past it as the gun is before it", true, {0, 0, 0}, {11, 0.15f, 0}},
        {"moving at half deflection: led along its forward", true, {0.5f, 0, 0}, {11, 0.15f, 0.5f * distance / 1.3f}},
    };
    Object& shooter = Tank("Shooter", Vec3(0, 0, 0), 90, 0);
    Object& aimed = Tank("Target", Vec3(6, 0, 0), 0, 1);
    // The target is set by hand and the world is never stepped, so neither target selection nor
    // movement can alter the inputs.
    Gun(shooter).target = &aimed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drive(aimed).isMoving = c.isMoving;
        Drive(aimed).SetCurrentSpeedVector(c.speedVector);
        ExpectNear(Gun(shooter).GetExpectedTargetPosition(), c.expected);
    }
}

TEST_F(TanksTest, ShootBuildsAThreePointArcAndHandsTheShellItsOwnerAndSpeed) {
    Object& shooter = Tank("Shooter", Vec3(0, 0, 0), 90, 4);
    Object& aimed = Tank("Target", Vec3(11, 0, 0), 0, 1);

    Gun(shooter).Shoot();
    EXPECT_EQ(ShellCount(), 0u) << "no target, no shell";

    // Without a step no target has been picked yet, so the test has to supply one for Shoot to
    // fire at.
    Gun(shooter).target = &aimed;
    Gun(shooter).projectileSpeed = 7;
    Gun(shooter).Shoot();
    const auto builders = World().FindAll<game::Tanks_ProjectilePathBuilder>();
    ASSERT_EQ(builders.size(), 1u);
    const std::vector<Vec3>& w = builders[0]->waypoints;
    // Must be fatal: the checks below index all three waypoints.
    ASSERT_EQ(w.size(), 3u);
    const Vec3 gun(1, 0.5f, 0);
    // The arc's height depends on the distance to the target itself, not to the predicted point:
    // |(10, -0.5, 0)| = 10.012, so the middle rises by 0.2. The midpoint of (1, 0.5, 0) and (12,
    // 0.15, 0) is (6.5, 0.325, 0), which puts the waypoint at about (6.5, 0.525, 0).
    const float distance = glm::length(Vec3(11, 0, 0) - gun);
    ExpectNear(w[0], gun);
    ExpectNear(w[2], Vec3(12, 0.15f, 0));
    ExpectNear(w[1], gun + (w[2] - gun) / 2.0f + Vec3(0, distance * 0.02f, 0));

    const auto shells = World().FindAll<game::Tanks_Projectile>();
    ASSERT_EQ(shells.size(), 1u);
    Object& shell = shells[0]->GetObject();
    EXPECT_EQ(shells[0]->myPlayerID, 4);
    EXPECT_EQ(shell.GetComponent<game::PlayerID>()->myID, 4);
    ExpectNear(shell.GetTransform().Position(), gun);
    auto* follower = shell.GetComponent<engine::PathFollower>();
    EXPECT_FLOAT_EQ(follower->speed, 7);
    // The shell must follow the path cloned for this shot, not the shared template.
    EXPECT_EQ(follower->path.Get(), builders[0]->GetObject().GetComponent<engine::Path3D>());

    // The path object's start turns the waypoints into the path; the shell then flies along it.
    Gun(shooter).projectileSpeed = 0;
    host->Step(11);
    ASSERT_TRUE(follower->path->HasPath());
    ExpectNear(builders[0]->GetObject().GetTransform().Position(), Vec3(0, 0, 0));
    EXPECT_GT(shell.GetTransform().Position().x, gun.x + 0.5f);
}

// The builder still moves its object to the origin when it has no waypoints; only the path itself
// is left out.
TEST_F(TanksTest, EmptyWaypointsBuildNoPath) {
    Object& path = World().CreateObject("Loose path");
    path.GetTransform().SetPosition(Vec3(4, 4, 4));
    auto* held = path.AddComponent<engine::Path3D>();
    path.AddComponent<game::Tanks_ProjectilePathBuilder>();
    host->Step(1);
    EXPECT_FALSE(held->HasPath());
    ExpectNear(path.GetTransform().Position(), Vec3(0, 0, 0));
}

// Growth is per second: 1 + 2 x 50 x 0.01 = 2. With the cap at 1.5 it is reached after 25 frames,
// and the remaining 75 check that the speed stays there. The tank is alone, so growth needs
// neither a target nor a shot.
TEST_F(TanksTest, ShellSpeedGrowsWithScaledTimeUpToItsCap) {
    struct Case {
        const char* what;
        float start;
        float growth;
        float cap;
        int frames;
        float expected;
    };
    // Frames of 0.01 s; the speed grows before each frame's shot and settles on the cap once it reached it.
    const Case cases[] = {
        {"grows by growth x seconds", 1.0f, 2.0f, 5.0f, 50, 2.0f},
        {"stops at the cap", 1.0f, 2.0f, 1.5f, 100, 1.5f},
        {"a speed above the cap from scene data comes down to it", 9.0f, 2.0f, 5.0f, 1, 5.0f},
        {"no growth keeps the speed", 3.0f, 0.0f, 5.0f, 50, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object& tank = Tank("T", Vec3(0, 0, 0), 0, 0);
        Gun(tank).projectileSpeed = c.start;
        Gun(tank).projectileSpeedIncreasement = c.growth;
        Gun(tank).maxProjectileSpeed = c.cap;
        World().RunPendingStarts();
        float highest = 0;
        for (int i = 0; i < c.frames; ++i) {
            host->Step(1);
            // The peak is recorded each frame because the final value alone would hide a brief
            // overshoot.
            highest = std::max(highest, Gun(tank).projectileSpeed);
        }
        EXPECT_NEAR(Gun(tank).projectileSpeed, c.expected, 1e-3f);
        // At most one frame's growth past the cap, and only for that frame.
        EXPECT_LE(highest, std::max(c.start, c.cap + c.growth * frameSeconds) + 1e-4f);
        World().DestroyImmediate(tank);
    }
}

TEST_F(TanksTest, CooldownShotsAndTheQuickShotRhythmAfterAPickUp) {
    Object& shooter = Tank("Shooter", Vec3(0, 0, 0), 0, 0);
    Tank("Target", Vec3(0, 0, 40), 0, 1);
    // Returns the seconds, counted from the call, at which player 0's shell count changed. It
    // counts by owner because the target's gun fires back. Starting from the present count keeps
    // shots of an earlier call out.
    auto shotTimes = [&](double seconds) {
        std::vector<double> times;
        size_t before = ShellCount(0);
        // Adding 0.5 rounds to the nearest frame; plain truncation could drop one when the float
        // division lands just below a whole number.
        const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
        for (int i = 1; i <= frames; ++i) {
            host->Step(1);
            if (ShellCount(0) != before) {
                times.push_back(static_cast<double>(i) * frameSeconds);
                before = ShellCount(0);
            }
        }
        return times;
    };
    // The first ordinary shot comes one cooldown after the start.
    const std::vector<double> opening = shotTimes(3.5);
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_NEAR(opening[0], 3.0, frameSeconds * 1.5);

    Object& powerUp = World().CreateObject("PowerUp");
    auto* quickShot = powerUp.AddComponent<game::Tanks_PowerUp_QuickShot>();
    World().RunPendingStarts();
    // The pick-up is triggered by a direct call, so it falls at a known moment and the burst can
    // be timed from it.
    quickShot->OnTriggerEnter(*shooter.GetComponent<engine::Collider3D>());
    EXPECT_EQ(Gun(shooter).quickShotsLeft, 7);
    EXPECT_FLOAT_EQ(Gun(shooter).currentShotCooldown, 0.05f);

    const std::vector<double> burst = shotTimes(10.5);
    ASSERT_EQ(burst.size(), 10u);
    // The first shot follows after 0.05 s, seven gaps of 0.6 s lead to 4.25 s, then the ordinary 3
    // s rhythm gives 7.25 and 10.25 s: ten shots within the 10.5 s watched.
    std::vector<double> expected{0.05};
    for (int i = 0; i < 7; ++i) {
        expected.push_back(expected.back() + 0.6);
    }
    expected.push_back(expected.back() + 3);
    expected.push_back(expected.back() + 3);
    for (size_t i = 0; i < burst.size(); ++i) {
        // Each reset rounds up to whole frames, so allow one frame per shot so far.
        EXPECT_NEAR(burst[i], expected[i], frameSeconds * static_cast<double>(i + 1) + 1e-6) << "shot " << i;
    }
    EXPECT_EQ(Gun(shooter).quickShotsLeft, 0);
}

TEST_F(TanksTest, CooldownRunsAndQuickShotsAreUsedEvenWithoutATarget) {
    Object& shooter = Tank("Lonely", Vec3(0, 0, 0), 0, 0);
    Gun(shooter).quickShotsLeft = 2;
    // One ordinary cooldown uses up the first quick shot and one quick gap the second; the last
    // 0.05 s is slack for rounding to whole frames.
    host->StepSeconds(3.0 + 0.6 + 0.05);
    EXPECT_EQ(Gun(shooter).quickShotsLeft, 0);
    EXPECT_EQ(ShellCount(), 0u);
}

// Shells made here have a trigger collider and no path to follow, so they stay where they are put
// and report contacts.
class TanksContactTest : public TanksTest {
protected:
    /// A shell of player 0 with the trigger and kinematic body the scene's shell has, at a point.
    Object& Shell(Vec3 position) {
        Object& shell = World().CreateObject("Shell");
        shell.GetTransform().SetPosition(position);
        auto* body = shell.AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* trigger = shell.AddComponent<engine::SphereCollider>();
        trigger->isTrigger = true;
        trigger->radius = 0.2f;
        // The owner is left at its default, which the cases below count on being player 0.
        shell.AddComponent<game::Tanks_Projectile>()->destroyParticleTemplate.source = spark;
        return shell;
    }
    void SetUp() override {
        // The base has to run first: it creates the world in which the spark template is placed.
        TanksTest::SetUp();
        spark = &World().CreateObject("Spark", &World().TemplateRoot().GetTransform());
    }
    size_t Sparks() {
        size_t count = 0;
        for (Object* object : World().AllObjects()) {
            // Clones carry the template's name, so the template itself has to be left out of the
            // count.
            count += object->name == "Spark" && !object->IsTemplate() ? 1 : 0;
        }
        return count;
    }
    Object* spark = nullptr;
};

TEST_F(TanksContactTest, ShellIgnoresItsOwnTankDamagesAnotherAndEndsOnAWall) {
    struct Case {
        const char* what;
        int ownerOfTouchedTank; // -1: a wall
        bool shellEnds;
        int healthAfter;
    };
    const Case cases[] = {
        {"own tank", 0, false, 3},
        {"other player's tank", 2, true, 2},
        {"wall", -1, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* touched = nullptr;
        if (c.ownerOfTouchedTank >= 0) {
            touched = &Tank("Touched", Vec3(0, 0, 0), 0, c.ownerOfTouchedTank);
        } else {
            touched = &World().CreateObject("Wall");
            touched->AddComponent<engine::BoxCollider>()->size = Vec3(4, 2, 1);
        }
        // The point lies inside both the hull (0.6 from the centre along z) and the wall (0.5), so
        // contact arises at once without any flight.
        Object& shell = Shell(Vec3(0, 0.2f, 0.3f));
        // The reference turns false once the shell is destroyed, whereas the plain C++ reference
        // must not be used after that.
        engine::Ref<Object> shellRef = &shell;
        host->StepSeconds(0.05);
        EXPECT_EQ(!shellRef, c.shellEnds);
        EXPECT_EQ(Sparks(), c.shellEnds ? 1u : 0u);
        // The wall has no health component, so its healthAfter value is not checked.
        if (auto* health = touched->GetComponent<game::PlayerHealth>()) {
            EXPECT_EQ(health->health, c.healthAfter);
        }
        World().DestroyImmediate(*touched);
        if (shellRef) {
            World().DestroyImmediate(*shellRef);
        }
        // Leftover sparks would be counted in the next case, which expects exactly none or one.
        for (Object* object : World().AllObjects()) {
            if (object->name == "Spark" && !object->IsTemplate()) {
                World().DestroyImmediate(*object);
            }
        }
        host->Step(1);
    }
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(TanksContactTest, PowerUpGoesOnlyToAPlayersTank) {
    Object& powerUp = World().CreateObject("PowerUp");
    powerUp.GetTransform().SetPosition(Vec3(0, 0, 0));
    powerUp.AddComponent<engine::BoxCollider>()->isTrigger = true;
    auto* quickShot = powerUp.AddComponent<game::Tanks_PowerUp_QuickShot>();
    // Differs from the default of 7 that the cooldown test sees, so the 3 found on the tank must
    // come from this field.
    quickShot->quickShotAmount = 3;
    quickShot->pickupParticlesTemplate.source = spark;
    engine::Ref<Object> powerUpRef = &powerUp;

    // An untagged body (a shell, a crate) passes over it without taking it.
    Object& crate = World().CreateObject("Crate");
    // The crate has a body and a collider on the same spot as the power-up, so being ignored is
    // not for lack of contact.
    crate.AddComponent<engine::Rigidbody>()->useGravity = false;
    crate.AddComponent<engine::BoxCollider>();
    host->StepSeconds(0.05);
    ASSERT_TRUE(powerUpRef);
    World().DestroyImmediate(crate);

    Object& tank = Tank("Taker", Vec3(0, 0, 0), 0, 1);
    // Fatal, because the checks below make sense only after the pick-up. Ending the wait on the
    // power-up's disappearance avoids assuming the frame in which contact is noticed.
    ASSERT_TRUE(host->StepUntil([&] { return !powerUpRef; }, 10));
    EXPECT_EQ(Gun(tank).quickShotsLeft, 3);
    EXPECT_EQ(Sparks(), 1u);
}

TEST_F(TanksTest, BotHeadsForTheLineOfTravelPointNearerTheCentre) {
    Object& bot = Tank("Bot", Vec3(0, 0, -5), 0, 1);
    // The bot's tank is a player's tank whose joystick the bot takes over.
    auto* handler = bot.AddComponent<game::PlayerJoystickControlHandler>();
    handler->myPlayerID = 1;
    Object& other = Tank("Other", Vec3(2, 0, 0), 90, 0);
    // Called by hand so that the tank holds its handler before the bot exists; otherwise letting
    // go of it could not be observed.
    Drive(bot).OnStart();
    ASSERT_EQ(Drive(bot).joystickControlHandler.Get(), handler) << "the tank takes its own object's handler";
    auto* driver = bot.AddComponent<game::Tanks_BotMovement>();
    World().RunPendingStarts();
    EXPECT_TRUE(Drive(bot).isMoving);
    EXPECT_FALSE(Drive(bot).joystickControlHandler) << "the bot let go of the joystick";
    // Ahead (12, 0, 0) and behind (-8, 0, 0): behind is nearer the centre.
    const Vec3 expected = glm::normalize(Vec3(-8 - 0, 5, 0));
    ExpectNear(Drive(bot).InputDirection(), expected);

    // Neither the other tank's aim nor its speed matter, only its position and facing.
    Gun(other).tankTop->GetTransform().SetEulerAngles(Vec3(0, 200, 0));
    Drive(other).SetCurrentSpeedVector(Vec3(1, 0, 0));
    Drive(other).isMoving = true;
    driver->SwitchDirection();
    ExpectNear(Drive(bot).InputDirection(), expected);

    // With nobody left the heading stays.
    other.SetActive(false);
    driver->SwitchDirection();
    ExpectNear(Drive(bot).InputDirection(), expected);

    // A joystick pushed on the player's handler no longer steers the bot's tank.
    Object& stickObject = World().CreateObject("Stick");
    auto* stick = stickObject.AddComponent<game::UIPlayerControlJoystick>();
    handler->myJoystick = stick;
    // A full push to the right differs clearly from the expected heading, so any influence over
    // the five frames would be seen.
    stick->inputVector = Vec3(1, 0, 0);
    host->Step(5);
    ExpectNear(Drive(bot).InputDirection(), expected);
}

TEST_F(TanksTest, BotDrawsItsNextHeadingChangeWithinItsTimeRange) {
    Object& bot = Tank("Bot", Vec3(0, 0, -5), 0, 1);
    Tank("Other", Vec3(2, 0, 0), 90, 0);
    auto* driver = bot.AddComponent<game::Tanks_BotMovement>();
    // Set before the first step so that the first draw already uses this range.
    driver->minDirectionTime = 1;
    driver->maxDirectionTime = 1.5f;
    // Draws are at most 1.5 s apart, so at least two changes have happened by now. The time left
    // may be anything from 0 up, since it runs down between draws; the minimum of 1 applies to the
    // draw itself.
    host->StepSeconds(4.05);
    EXPECT_GE(driver->DirectionTimeLeft(), 0.0f);
    EXPECT_LE(driver->DirectionTimeLeft(), 1.5f);
}

} // namespace

namespace {

TEST_F(TanksTest, SuddenDeathClockRunsOnlyInPlayAndThenLeavesEveryTankOneHit) {
    Object& first = Tank("First", Vec3(-3, 0, 0), 0, 0);
    Object& second = Tank("Second", Vec3(3, 0, 0), 0, 1);
    // A known starting value for the halving checked at the end: 3 becomes 1.5.
    Gun(first).shotCooldown = 3;
    Object& judge = World().CreateObject("SuddenDeath");
    auto* sudden = judge.AddComponent<game::Tanks_SuddenDeath>();
    sudden->suddenDeathAfter = 1;
    auto* clock = World().CreateObject("Clock", &judge.GetTransform()).AddComponent<engine::TextMesh>();
    sudden->clockText = clock;
    host->StepSeconds(2.0);
    EXPECT_EQ(clock->text, "0:01") << "the clock waits for the match to start";

    sudden->StartGame();
    host->StepSeconds(0.5);
    // Half a second is left and the text still says one, so the clock rounds up.
    EXPECT_EQ(clock->text, "0:01");
    EXPECT_EQ(first.GetComponent<game::PlayerHealth>()->health, 3);
    sudden->StopGame();
    host->StepSeconds(2.0);
    EXPECT_FALSE(sudden->Began()) << "a stopped clock stands";

    // Starting again resumes the count: 0.5 + 0.6 = 1.1 s passes the limit of 1, whereas a clock
    // reset to the full second would still have 0.4 s to go.
    sudden->StartGame();
    host->StepSeconds(0.6);
    EXPECT_TRUE(sudden->Began());
    EXPECT_EQ(clock->text, "SUDDEN DEATH");
    // Health is set to 1 outright, from 3, and not lowered by a single point.
    for (Object* tank : {&first, &second}) {
        EXPECT_EQ(tank->GetComponent<game::PlayerHealth>()->health, 1) << tank->name;
    }
    EXPECT_FLOAT_EQ(Gun(first).shotCooldown, 1.5f);
    EXPECT_LE(Gun(first).currentShotCooldown, 1.5f);
}

} // namespace
