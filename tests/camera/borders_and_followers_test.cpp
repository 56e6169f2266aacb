/*
 * Steps a headless world and checks where three camera components put their objects: a border
 * controller that keeps walls at the edges of the view, and two followers that trail a player. The
 * fixture registers the camera components and owns the world; each test builds its scene, steps
 * the host and compares transforms. The targets are handed over as refs, except in the last test,
 * where the followers have to find a tagged object by themselves.
 */
#include "camera/border_controller.h"
#include "camera/follow_object.h"
#include "camera/follow_object_advanced.h"
#include "camera/register_camera.h"
#include "engine/graphics/camera.h"
#include "engine/host/headless_host.h"
#include "engine/physics/collider2d.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

engine::Registry& WithCamera(engine::Registry& registry) {
    game::RegisterCamera(registry);
    return registry;
}

class BordersAndFollowers : public ::testing::Test {
protected:
    engine::Registry registry;
    // Members initialise in declaration order, so the registry exists and WithCamera has filled it
    // before the host is built on it. WithCamera returns its argument so that it can be called
    // inside this initialiser.
    engine::HeadlessHost host{WithCamera(registry)};
    engine::World& world = host.GetWorld();

    engine::Object& MakeWall(const char* name) {
        engine::Object& wall = world.CreateObject(name);
        // The 1 by 1 box gives a wall a half thickness of 0.5, which is the 0.5 in the expected
        // wall positions below.
        wall.AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        return wall;
    }
};

TEST_F(BordersAndFollowers, WallsHugTheViewEdgesAndFollowAZoomingMovingCamera) {
    engine::Object& lens = world.CreateObject("Camera");
    lens.GetTransform().SetPosition({0, 0, -10});
    auto* camera = lens.AddComponent<engine::Camera>();
    camera->targetTexture = std::make_shared<engine::RenderTexture>(1920, 1080);
    engine::Object& top = MakeWall("Top");
    engine::Object& left = MakeWall("Left");
    engine::Object& right = MakeWall("Right");
    auto* borders = world.CreateObject("Borders").AddComponent<game::BorderController>();
    borders->myCamera = camera;
    borders->topBorder = top.GetRef();
    borders->topBorderYOffset = 1;
    borders->leftBorder = left.GetRef();
    borders->rightBorder = right.GetRef();

    struct Case {
        float size;
        engine::Vec3 cameraPosition;
    };
    // In the third case the half width is 8 * 1920 / 1080 = 14.222, so the left wall belongs at 3
    // - 14.722 = -11.722, the right one at 17.722 and the top one at -2 + 1 + 8 + 0.5 = 7.5. All
    // cases share one scene, so a step must also replace the layout of the case before.
    const std::vector<Case> cases = {{5, {0, 0, -10}}, {10, {0, 0, -10}}, {8, {3, -2, -10}}};
    for (const Case& c : cases) {
        camera->orthographicSize = c.size;
        lens.GetTransform().SetPosition(c.cameraPosition);
        host.Step();
        const float halfWidth = c.size * 1920.0f / 1080.0f;
        const engine::Vec3 p = c.cameraPosition;
        EXPECT_NEAR(top.GetTransform().Position().y, p.y + 1 + c.size + 0.5f, 1e-3f) << c.size;
        EXPECT_NEAR(top.GetTransform().Position().x, p.x, 1e-3f);
        // A wall is stretched to 2.1 times the half extent, 5% longer than the side of the view it
        // covers.
        EXPECT_NEAR(top.GetTransform().LocalScale().x, halfWidth * 2.1f, 1e-3f);
        EXPECT_NEAR(left.GetTransform().Position().x, p.x - (halfWidth + 0.5f), 1e-3f) << c.size;
        EXPECT_NEAR(right.GetTransform().Position().x, p.x + halfWidth + 0.5f, 1e-3f) << c.size;
        EXPECT_NEAR(right.GetTransform().Position().y, p.y, 1e-3f);
        EXPECT_NEAR(right.GetTransform().LocalScale().y, c.size * 2.1f, 1e-3f);
        EXPECT_FLOAT_EQ(right.GetTransform().LocalScale().x, 1);
    }
}

TEST_F(BordersAndFollowers, AdvancedFollowerMayBeBarredFromMovingDown) {
    engine::Object& player = world.CreateObject("Player");
    engine::Object& follower = world.CreateObject("Follower");
    follower.GetTransform().SetPosition({4, 4, 4});
    auto* follow = follower.AddComponent<game::FollowObjectAdvanced>();
    follow->player = player.GetRef();
    follow->canMoveDown = false;

    player.GetTransform().SetPosition({1, 2, 0});
    host.StepSeconds(3);
    // The expected place is the player's position plus 4 on x and y. That 4 is not the starting
    // gap: the last test gets the same offset from a follower that starts at the origin.
    EXPECT_NEAR(follower.GetTransform().Position().x, 5, 1e-3f);
    EXPECT_NEAR(follower.GetTransform().Position().y, 6, 1e-3f);
    EXPECT_NEAR(follower.GetTransform().Position().z, 4, 1e-3f);

    player.GetTransform().SetPosition({1, -5, 0});
    host.StepSeconds(3);
    // The player at y = -5 would pull the follower down to -1. The ban holds it at 6, while x
    // keeps its unchanged target of 5.
    EXPECT_NEAR(follower.GetTransform().Position().y, 6, 1e-3f);
    EXPECT_NEAR(follower.GetTransform().Position().x, 5, 1e-3f);
}

TEST_F(BordersAndFollowers, SimpleFollowerIgnoresMovesInsideItsDeadZone) {
    struct Case {
        float move;
        bool follows;
    };
    // The dead zone reaches 1 unit either way. A move of -0.9 stays inside it; a move of 1.5 puts
    // the target at 5.5, and the follower may stop anywhere from 4.5 to 6.5.
    const std::vector<Case> cases = {{0.5f, false}, {-0.9f, false}, {1.5f, true}, {-3, true}};
    for (const Case& c : cases) {
        engine::Object& player = world.CreateObject("Player");
        engine::Object& follower = world.CreateObject("Follower");
        follower.GetTransform().SetPosition({4, 4, 7});
        auto* follow = follower.AddComponent<game::FollowObject>();
        follow->objectToFollow = player.GetRef();
        // The follower already stands at its resting place for a player at the origin, so after
        // this frame only the move below can set it going.
        host.Step();
        player.GetTransform().SetPosition({c.move, 0, 0});
        host.StepSeconds(2);
        const engine::Vec3 p = follower.GetTransform().Position();
        if (c.follows) {
            // It glides until it is back inside the dead zone of its new place.
            EXPECT_LE(std::abs(p.x - (c.move + 4)), 1.0f + 1e-4f) << c.move;
            EXPECT_NE(p.x, 4.0f) << c.move;
        } else {
            // Exact equality, because inside the dead zone the follower must not drift even
            // slightly.
            EXPECT_EQ(p, engine::Vec3(4, 4, 7)) << c.move;
        }
        EXPECT_FLOAT_EQ(p.z, 7);
        world.DestroyImmediate(player);
        world.DestroyImmediate(follower);
    }
}

TEST_F(BordersAndFollowers, FollowersWaitForAPlayerObjectAndPickItUpOnceItAppears) {
    engine::Object& advanced = world.CreateObject("Advanced");
    advanced.AddComponent<game::FollowObjectAdvanced>();
    engine::Object& simple = world.CreateObject("Simple");
    simple.AddComponent<game::FollowObject>();
    host.StepSeconds(1);
    EXPECT_EQ(advanced.GetTransform().Position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(simple.GetTransform().Position(), engine::Vec3(0, 0, 0));

    engine::Object& player = world.CreateObject("Hero");
    // The followers look for this tag; the object's name plays no part. They have already run for
    // a second without a target, so the search has to go on after their start.
    player.tag = "Player";
    player.GetTransform().SetPosition({10, 0, 0});
    host.StepSeconds(3);
    EXPECT_NEAR(advanced.GetTransform().Position().x, 14, 1e-3f);
    EXPECT_NEAR(advanced.GetTransform().Position().y, 4, 1e-3f);
    // The simple follower may rest up to 1 short of its target at 14, so only a lower bound is
    // checked.
    EXPECT_GT(simple.GetTransform().Position().x, 12);
}

} // namespace
