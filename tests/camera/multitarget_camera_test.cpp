/*
 * Checks a camera rig that centres itself on a list of targets and sizes its orthographic view to
 * hold them, and a smaller component that widens a fixed camera. MakeRig builds the rig with its
 * camera on a child object, MakeTarget places the objects to frame, and the tests let simulated
 * seconds pass until the glide has settled. Targets enter the list through calls or through their
 * tag, and the tests cover duplicates, inactive targets and the one-player case, in which the rig
 * switches itself off.
 */
#include "camera/adjust_camera_size.h"
#include "camera/multitarget_camera_orthographic.h"
#include "camera/register_camera.h"
#include "core/player_count_manager.h"
#include "engine/graphics/camera.h"
#include "engine/host/headless_host.h"
#include "platform/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

engine::Registry& WithCamera(engine::Registry& registry) {
    game::RegisterCamera(registry);
    return registry;
}

class MultitargetCamera : public ::testing::Test {
protected:
    // Declared first, so the fake services are in place before the world is built and outlast it.
    platform::ScopedFakeServices fakes;
    engine::Registry registry;
    engine::HeadlessHost host{WithCamera(registry)};
    engine::World& world = host.GetWorld();

    // A rig at the origin facing +z with its camera on a child, drawing a 16:9 picture.
    game::MultitargetCameraOrthographic& MakeRig(bool disableIfOnlyOnePlayer = false) {
        engine::Object& rig = world.CreateObject("Rig");
        engine::Object& lens = world.CreateObject("Camera", &rig.GetTransform());
        camera = lens.AddComponent<engine::Camera>();
        // The picture's shape comes from this texture; the expected sizes below divide half widths
        // by the same 1920 / 1080.
        camera->targetTexture = std::make_shared<engine::RenderTexture>(1920, 1080);
        auto* multi = rig.AddComponent<game::MultitargetCameraOrthographic>();
        multi->disableIfOnlyOnePlayer = disableIfOnlyOnePlayer;
        return *multi;
    }

    engine::Object& MakeTarget(const engine::Vec3& position) {
        engine::Object& target = world.CreateObject("Target");
        target.GetTransform().SetPosition(position);
        return target;
    }

    // Set by MakeRig and replaced on each call, so it refers to the newest rig's camera and is
    // null before the first call.
    engine::Camera* camera = nullptr;
};

TEST_F(MultitargetCamera, SettlesOnTheCentreOfItsTargetsWithTheSizeTheyNeed) {
    struct Case {
        std::string name;
        std::vector<engine::Vec3> targets;
        engine::Vec3 centre;
        float size;
    };
    // The size is the larger of 6.5 and the needed half height plus 4. Targets 30 apart vertically
    // need 15 + 4 = 19; 30 apart across they need 15 / 1.7778 + 4 = 12.4375; a single target needs
    // just 4, so 6.5 applies.
    const std::vector<Case> cases = {
        {"no target", {}, {0, 0, 0}, 6.5f},
        {"one target", {{3, 2, 0}}, {3, 2, 0}, 6.5f},
        {"30 apart across a 16:9 screen", {{-10, 1, 0}, {20, 1, 0}}, {5, 1, 0}, 15.0f / (1920.0f / 1080.0f) + 4},
        {"30 apart vertically", {{0, -15, 0}, {0, 15, 0}}, {0, 0, 0}, 19},
    };
    for (const Case& c : cases) {
        game::MultitargetCameraOrthographic& multi = MakeRig();
        std::vector<engine::Object*> made;
        for (const engine::Vec3& p : c.targets) {
            made.push_back(&MakeTarget(p));
            multi.AddTargetTransform(made.back());
        }
        // The rig approaches its goal gradually, so it gets five seconds to come within the
        // tolerance.
        host.StepSeconds(5);
        const engine::Vec3 position = multi.GetTransform().Position();
        EXPECT_NEAR(position.x, c.centre.x, 1e-3f) << c.name;
        EXPECT_NEAR(position.y, c.centre.y, 1e-3f) << c.name;
        // The rig stands 20 units behind the centre, against its +z viewing direction.
        EXPECT_NEAR(position.z, c.centre.z - 20, 1e-3f) << c.name;
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-3f) << c.name;
        // The rig goes before its targets, so no frame runs with a rig that still lists destroyed
        // objects.
        world.DestroyImmediate(multi.GetObject());
        for (engine::Object* target : made) {
            world.DestroyImmediate(*target);
        }
        host.Step();
    }
}

TEST_F(MultitargetCamera, GlidesRatherThanJumpsAndSetStartPositionAndSizeJumpsAtOnce) {
    game::MultitargetCameraOrthographic& multi = MakeRig();
    multi.AddTargetTransform(&MakeTarget({0, -15, 0}));
    multi.AddTargetTransform(&MakeTarget({0, 15, 0}));
    host.Step();
    // The camera starts at size 5 and the targets call for 15 + 4 = 19. After one frame the size
    // must lie strictly between the two, which rules out both a jump and standing still.
    EXPECT_GT(camera->orthographicSize, 5.0f);
    EXPECT_LT(camera->orthographicSize, 19.0f);
    multi.SetStartPositionAndSize();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 19.0f);
    EXPECT_NEAR(multi.GetTransform().Position().z, -20, 1e-4f);
}

TEST_F(MultitargetCamera, KeepsEachTargetOnceAndIgnoresInactiveOnes) {
    game::MultitargetCameraOrthographic& multi = MakeRig();
    engine::Object& left = MakeTarget({-15, 0, 0});
    engine::Object& right = MakeTarget({15, 0, 0});
    engine::Object& far = MakeTarget({0, 40, 0});
    multi.AddTargetTransform(&left);
    multi.AddTargetTransform(&left);
    multi.AddTargetTransform(&right);
    multi.AddTargetTransform(&far);
    EXPECT_EQ(multi.m_Targets.size(), 3u);
    // The inactive target keeps its place in the list but no longer affects the framing, so the
    // size is that of the two targets 30 apart.
    far.SetActive(false);
    host.StepSeconds(5);
    EXPECT_NEAR(camera->orthographicSize, 15.0f / (1920.0f / 1080.0f) + 4, 1e-3f);
    multi.RemoveTargetTransform(&right);
    // Removing a target that is no longer listed does nothing. The left target and the inactive
    // one remain, hence 2.
    multi.RemoveTargetTransform(&right);
    EXPECT_EQ(multi.m_Targets.size(), 2u);
}

TEST_F(MultitargetCamera, ATaggedTargetTheSceneAlsoListsCountsOnce) {
    game::MultitargetCameraOrthographic& multi = MakeRig();
    multi.useTargetTag = true;
    engine::Object& listed = MakeTarget({-15, 0, 0});
    listed.tag = "Player";
    // This target is never added by a call, so a count of 2 shows that the rig found it by its
    // tag.
    MakeTarget({15, 0, 0}).tag = "Player";
    multi.AddTargetTransform(&listed); // as scene data lists it, before the rig starts
    host.StepSeconds(5);
    EXPECT_EQ(multi.m_Targets.size(), 2u);
    // If the listed target counted twice, the average would be (-15 - 15 + 15) / 3 = -5 instead of
    // 0.
    EXPECT_NEAR(multi.GetTransform().Position().x, 0.0f, 1e-3f) << "the centre is not weighted towards it";
}

TEST_F(MultitargetCamera, StaysWhereTheScenePutItWhenOnePersonPlays) {
    // The counter and its value must be there before the first step, when the rig decides whether
    // to switch itself off.
    auto* counter = world.CreateObject("Count").AddComponent<game::PlayerCountManager>();
    counter->playerCount = game::PlayerCountManager::PlayerCountEnum::onePlayer;
    game::MultitargetCameraOrthographic& multi = MakeRig(true);
    multi.GetTransform().SetPosition({1, 2, -10});
    multi.AddTargetTransform(&MakeTarget({8, 8, 0}));
    host.StepSeconds(2);
    EXPECT_FALSE(multi.Enabled());
    EXPECT_EQ(multi.GetTransform().Position(), engine::Vec3(1, 2, -10));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);
}

TEST_F(MultitargetCamera, AdjustCameraSizeWidensButNeverShrinks) {
    struct Case {
        float before;
        float after;
    };
    const std::vector<Case> cases = {{5, 5.625f}, {6, 6}, {5.625f, 5.625f}};
    for (const Case& c : cases) {
        engine::Object& object = world.CreateObject("Fixed");
        auto* fixed = object.AddComponent<engine::Camera>();
        fixed->orthographicSize = c.before;
        // The size has to be set before this line: the component adjusts the camera as it is
        // added, and the result is read without stepping the world. A camera already at 5.625 or
        // wider keeps its size.
        object.AddComponent<game::AdjustCameraSize>();
        EXPECT_NEAR(fixed->orthographicSize, c.after, 1e-4f) << c.before;
        world.DestroyImmediate(object);
    }
}

} // namespace
