/*
 * Runs behaviours that shrink, fade, disable, enable or outline objects, and compares the result
 * with values worked out from frame counts and seconds. Most cases build their objects in code and
 * then step the host, while the one for delayed disabling reads its entries from scene data. The
 * frame counts assume sixty steps a second. Cases that loop destroy their objects or wait for them
 * to go, so that one round does not feed the next.
 */
#include "behaviours/fade_out_over_time.h"
#include "behaviours/random_disable_on_start.h"
#include "behaviours/register_behaviours.h"
#include "behaviours/shrink_and_destroy.h"
#include "behaviours/sprite_outline.h"
#include "behaviours/wait_and_enable_object.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/host/headless_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Hands back the same registry, which lets the host's initialiser fill it and use it in one
// expression.
engine::Registry& WithBehaviours(engine::Registry& registry) {
    game::RegisterBehaviours(registry);
    return registry;
}

class LifetimeAndAppearance : public ::testing::Test {
protected:
    engine::Registry registry;
    engine::HeadlessHost host{WithBehaviours(registry)};
    engine::World& world = host.GetWorld();
};

TEST_F(LifetimeAndAppearance, ShrinkAndDestroyRunsShrinkingAndRemovalOnSeparateClocks) {
    struct Case {
        float timeToShrink;
        float timeToDestoy;
        int removedAroundFrame;
        // A fraction of the starting size, not a scale: the objects start at 2, so the check
        // multiplies it by 2.
        float lastScale; // seen in the frame before removal
    };
    // In the second row removal comes at frame 60, after 59 of 180 shrinking frames: 1 - 59/180 is
    // about 0.672, a scale of about 1.344.
    const std::vector<Case> cases = {
        {3, 3, 180, 1.0f / 180.0f}, // reaches zero size just as it goes
        {3, 1, 60, 1.0f - 59.0f / 180.0f},
        {1, 2, 120, 0.0f}, // stays at zero size until it goes
    };
    for (const Case& c : cases) {
        engine::Object& object = world.CreateObject("Shrinking");
        object.GetTransform().SetLocalScale({2, 2, 2});
        auto* shrink = object.AddComponent<game::ShrinkAndDestroy>();
        shrink->timeToShrink = c.timeToShrink;
        shrink->timeToDestoy = c.timeToDestoy;
        const engine::Ref<engine::Object> ref = object.GetRef();
        int frames = 0;
        float lastScale = 2;
        // The scale is read before the step because the reference is empty after the step that
        // removes the object. The limit of 400 frames, well above the longest case of 180, ends
        // the loop if removal never comes.
        while (ref && frames < 400) {
            lastScale = ref->GetTransform().LocalScale().x;
            host.Step();
            ++frames;
        }
        EXPECT_FALSE(ref);
        EXPECT_NEAR(frames, c.removedAroundFrame, 1) << c.timeToShrink << " / " << c.timeToDestoy;
        EXPECT_NEAR(lastScale, 2 * c.lastScale, 0.02f) << c.timeToShrink << " / " << c.timeToDestoy;
    }
}

TEST_F(LifetimeAndAppearance, FadeOutOverTimeFadesOnlyAlphaAndStopsAtZero) {
    engine::Object& object = world.CreateObject("Mark");
    auto* sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite->color = {0.2f, 0.4f, 0.6f, 0.8f};
    object.AddComponent<game::FadeOutOverTime>()->time = 1;
    host.Step(30);
    // Half of the time leaves half of the starting alpha, 0.8 to 0.4. A fade of one full unit a
    // second would give 0.3 here, so this also shows that the rate follows the starting value.
    EXPECT_NEAR(sprite->color.a, 0.4f, 0.02f);
    host.Step(60);
    // The fade has run for 90 frames, half as long again as its time. The exact comparison holds
    // only if alpha is stopped at zero instead of going negative.
    EXPECT_EQ(sprite->color.a, 0.0f);
    EXPECT_FLOAT_EQ(sprite->color.r, 0.2f);
    EXPECT_FLOAT_EQ(sprite->color.g, 0.4f);
    EXPECT_FLOAT_EQ(sprite->color.b, 0.6f);
    EXPECT_TRUE(object.ActiveSelf());
}

TEST_F(LifetimeAndAppearance, RandomDisableOnStartKeepsObjectsWhenTheDrawIsAtMostTheChance) {
    struct Case {
        float chanceToStay;
        int minStaying;
        int maxStaying;
    };
    constexpr int kObjects = 400;
    // Draws run 0..99: a chance of 99 always stays, 0 stays only on a draw of 0, negative never stays.
    const std::vector<Case> cases = {
        {99, kObjects, kObjects}, {150, kObjects, kObjects}, {-1, 0, 0}, {0, 0, 16}, {50, 160, 250}};
    for (const Case& c : cases) {
        std::vector<engine::Object*> objects;
        for (int i = 0; i < kObjects; ++i) {
            engine::Object& object = world.CreateObject("Maybe");
            object.AddComponent<game::RandomDisableOnStart>()->chanceToStay = c.chanceToStay;
            objects.push_back(&object);
        }
        host.Step();
        int staying = 0;
        for (engine::Object* object : objects) {
            staying += object->ActiveSelf() ? 1 : 0;
            // The state is read first, since the object may not be touched after this call.
            world.DestroyImmediate(*object);
        }
        EXPECT_GE(staying, c.minStaying) << "chance " << c.chanceToStay;
        EXPECT_LE(staying, c.maxStaying) << "chance " << c.chanceToStay;
        host.Step();
    }
}

TEST_F(LifetimeAndAppearance, WaitAndEnableObjectInRealTimeIgnoresAStoppedClock) {
    // The real-time round must finish during the stopped 1.2 s; the other must still be waiting
    // then and finish in the second 1.2 s, once the clock runs.
    for (const bool realtime : {true, false}) {
        engine::Object& hidden = world.CreateObject("Hidden");
        hidden.SetActive(false);
        engine::Object& timer = world.CreateObject("Timer");
        auto* wait = timer.AddComponent<game::WaitAndEnableObject>();
        wait->waitingTime = 1;
        wait->useRealtime = realtime;
        wait->objectsToEnable = {hidden.GetRef()};
        world.GetTime().timeScale = 0;
        host.StepSeconds(1.2);
        EXPECT_EQ(hidden.ActiveSelf(), realtime);
        world.GetTime().timeScale = 1;
        host.StepSeconds(1.2);
        EXPECT_TRUE(hidden.ActiveSelf());
        world.DestroyImmediate(hidden);
        world.DestroyImmediate(timer);
    }
}

TEST_F(LifetimeAndAppearance, WaitAndDisableObjectsReadsItsEntriesFromSceneDataAndKeepsEachDelay) {
    engine::LogCapture log;
    // The longer delay is listed first on purpose. If the delays ran one after the other, the
    // early object would go only at 1.5 s, but it is expected to be gone by 0.6 s.
    ASSERT_TRUE(host.LoadSceneJson(R"({"objects": [
        {"name": "Early", "id": "early"},
        {"name": "Late", "id": "late"},
        {"name": "Timer", "components": [{"type": "WaitAndDisableObjects",
            "objectsToDisable": [{"o": "#late", "t": 1.0}, {"o": "#early", "t": 0.5}]}]}
    ]})"))
        << log.Errors();
    engine::Object* early = world.FindByName("Early");
    engine::Object* late = world.FindByName("Late");
    ASSERT_NE(early, nullptr);
    ASSERT_NE(late, nullptr);
    host.StepSeconds(0.6);
    EXPECT_FALSE(early->ActiveSelf());
    EXPECT_TRUE(late->ActiveSelf());
    // Brings the total to 1.1 s, just past the later entry's delay of 1.0 s.
    host.StepSeconds(0.5);
    EXPECT_FALSE(late->ActiveSelf());
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(LifetimeAndAppearance, SpriteOutlineSwitchesTheSpritesOutlineWithTheComponentAndFollowsItsColour) {
    engine::Object& piece = world.CreateObject("Piece");
    auto* sprite = piece.AddComponent<engine::SpriteRenderer>();
    auto* outline = piece.AddComponent<game::SpriteOutline>();
    outline->color = {1, 0, 0, 1};
    host.Step();
    EXPECT_TRUE(sprite->Outline());
    engine::MaterialPropertyBlock block;
    sprite->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_OutlineColor"), engine::Color(1, 0, 0, 1));

    // Changing the field alone is enough: the next step must carry the new colour to the sprite's
    // property block.
    outline->color = {0, 0, 1, 1};
    host.Step();
    sprite->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_OutlineColor"), engine::Color(0, 0, 1, 1));

    // No step follows these switches, so the outline has to change within the SetEnabled call
    // itself.
    outline->SetEnabled(false);
    EXPECT_FALSE(sprite->Outline());
    outline->SetEnabled(true);
    EXPECT_TRUE(sprite->Outline());
}

} // namespace
