/*
 * Checks small helpers for number mapping, shuffling and tag search as plain calls, and one
 * gravity component on a live body. The first two need no world; the others build a headless one
 * with an empty registry, which is enough because nothing is loaded by type name. Edge cases such
 * as empty ranges, short lists and childless parents are part of what is fixed here.
 */
#include "behaviours/custom_gravity_3d.h"
#include "behaviours/find_child_with_tag_helper.h"
#include "behaviours/remap.h"
#include "behaviours/shuffle_array.h"
#include "engine/host/headless_host.h"
#include "engine/physics/rigidbody3d.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

TEST(Remap, MapsLinearlyWithoutClampingAndFollowsFloatRulesOnAnEmptyRange) {
    EXPECT_FLOAT_EQ(game::Remap::RemapFloat(5, 0, 10, 0, 100), 50);
    EXPECT_FLOAT_EQ(game::Remap::RemapFloat(15, 0, 10, 0, 100), 150);
    EXPECT_FLOAT_EQ(game::Remap::RemapFloat(0, 0, 10, 100, 0), 100);
    // The empty range divides by zero: (1 - 2) / 0 is infinite and (2 - 2) / 0 is NaN. The
    // infinity check accepts either sign.
    EXPECT_TRUE(std::isinf(game::Remap::RemapFloat(1, 2, 2, 0, 1)));
    EXPECT_TRUE(std::isnan(game::Remap::RemapFloat(2, 2, 2, 0, 1)));
}

TEST(ShuffleArray, TwoElementsComeOutInEachOrderAboutEquallyOftenAndShortListsStay) {
    // A fixed seed makes the count below the same on each run.
    engine::Random::Seed(3);
    int swapped = 0;
    constexpr int kRuns = 4000;
    for (int i = 0; i < kRuns; ++i) {
        std::vector<int> list{1, 2};
        game::ShuffleArray::ShuffleList(list);
        swapped += list[0] == 2 ? 1 : 0;
    }
    // Allows 200 either side of 2000. The standard deviation of 4000 even draws is about 32, so a
    // fair shuffle stays well within that.
    EXPECT_NEAR(swapped, kRuns / 2, kRuns / 20);
    std::vector<int> empty;
    EXPECT_TRUE(game::ShuffleArray::ShuffleList(empty).empty());
    std::array<int, 1> one{7};
    EXPECT_EQ(game::ShuffleArray::ShuffleArr(one)[0], 7);
}

TEST(FindChildWithTagHelper, SearchesDepthFirstInPreOrderAndSkipsTheParent) {
    engine::Registry registry;
    engine::HeadlessHost host(registry);
    engine::World& world = host.GetWorld();
    engine::Object& parent = world.CreateObject("Parent");
    parent.tag = "ColorSprite";
    engine::Object& first = world.CreateObject("First", &parent.GetTransform());
    engine::Object& grandchild = world.CreateObject("Grandchild", &first.GetTransform());
    grandchild.tag = "ColorSprite";
    engine::Object& second = world.CreateObject("Second", &parent.GetTransform());
    second.tag = "ColorSprite";

    // The branch under First is searched to its end before Second, so the grandchild wins; a
    // search level by level would return Second.
    EXPECT_EQ(game::FindChildWithTagHelper::FindChildWithTag(parent.GetTransform(), "ColorSprite"), &grandchild);
    EXPECT_EQ(game::FindChildWithTagHelper::FindChildrenWithTag(parent.GetTransform(), "ColorSprite"),
              (std::vector<engine::Object*>{&grandchild, &second}));
    // Second carries the tag itself but has no children, so nothing is found.
    EXPECT_EQ(game::FindChildWithTagHelper::FindChildWithTag(second.GetTransform(), "ColorSprite"), nullptr);
    EXPECT_TRUE(game::FindChildWithTagHelper::FindChildrenWithTag(second.GetTransform(), "ColorSprite").empty());
    // Tags are compared with their case.
    EXPECT_EQ(game::FindChildWithTagHelper::FindChildWithTag(parent.GetTransform(), "colorsprite"), nullptr);
}

} // namespace

namespace {

TEST(CustomGravity3D, SwitchedOffGivesTheBodyBackTheGravityItHadBefore) {
    engine::Registry registry;
    engine::HeadlessHost host(registry);
    // Both starting values are needed: a component that simply switched gravity on when disabled
    // would pass with the first alone.
    for (const bool builtIn : {true, false}) {
        engine::Object& ball = host.GetWorld().CreateObject("Ball");
        auto* body = ball.AddComponent<engine::Rigidbody>();
        // Set before the component is added, because adding it already replaces the value that
        // must be given back later.
        body->useGravity = builtIn;
        auto* pull = ball.AddComponent<game::CustomGravity3D>();
        EXPECT_FALSE(body->useGravity) << "its own pull replaces the built-in gravity";
        pull->SetEnabled(false);
        EXPECT_EQ(body->useGravity, builtIn);
        pull->SetEnabled(true);
        EXPECT_FALSE(body->useGravity);
    }
}

} // namespace
