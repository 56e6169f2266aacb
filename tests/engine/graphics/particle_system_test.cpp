/*
 * Steps one particle system through simulated seconds on a headless host and checks when it emits,
 * when its particles die and what colour they start with. The fixture shortens the timings so that
 * a cycle lasts 1 s and a particle 0.5 s. Each test changes the component's public fields, steps
 * the host or emits directly, then reads state and counts back.
 */
#include <gtest/gtest.h>

#include "engine/graphics/particle_system.h"
#include "engine/graphics/register_graphics.h"
#include "engine/host/headless_host.h"
#include "engine/scene/registry.h"

namespace {

class ParticleSystemTest : public testing::Test {
protected:
    ParticleSystemTest() {
        engine::RegisterGraphics(registry);
        engine::Object& object = host.GetWorld().CreateObject("Sparks");
        particles = object.AddComponent<engine::ParticleSystem>();
        particles->duration = 1.0f;
        particles->startLifetime = 0.5f;
        particles->rateOverTime = 20.0f;
    }

    // Declared before the host, which is built from it, so it also outlives the host when members
    // are destroyed in reverse order.
    engine::Registry registry;
    engine::HeadlessHost host{registry};
    engine::ParticleSystem* particles = nullptr;
};

TEST_F(ParticleSystemTest, WithoutLoopingEmissionEndsWithTheCycleAndTheSystemWithItsLastParticle) {
    particles->looping = false;
    ASSERT_TRUE(particles->IsPlaying());
    host.StepSeconds(0.9);
    EXPECT_TRUE(particles->IsEmitting());
    EXPECT_GT(particles->ParticleCount(), 0);
    // Now at 1.1 s, past the 1 s cycle. A particle born just before 1.0 s lives until nearly 1.5
    // s, so some remain here and none at 1.7 s.
    host.StepSeconds(0.2);
    EXPECT_FALSE(particles->IsEmitting());
    EXPECT_TRUE(particles->IsPlaying()) << "the last particles still live";
    host.StepSeconds(0.6);
    EXPECT_EQ(particles->ParticleCount(), 0);
    EXPECT_TRUE(particles->IsStopped());
    EXPECT_FALSE(particles->IsAlive());
}

TEST_F(ParticleSystemTest, SwitchingLoopingOffLetsTheCurrentCycleFinish) {
    host.StepSeconds(2.5);
    EXPECT_TRUE(particles->IsEmitting()) << "a looping system keeps going";
    particles->looping = false;
    // At 2.9 s the third cycle still has 0.1 s to run; the next step, to 3.1 s, crosses its end.
    host.StepSeconds(0.4);
    EXPECT_TRUE(particles->IsEmitting()) << "the cycle that was running goes on to its end";
    host.StepSeconds(0.2);
    EXPECT_FALSE(particles->IsEmitting());
    host.StepSeconds(0.6);
    EXPECT_TRUE(particles->IsStopped());
}

TEST_F(ParticleSystemTest, StopKeepsLivingParticlesAndPlayStartsAFreshCycle) {
    host.StepSeconds(0.5);
    const int alive = particles->ParticleCount();
    ASSERT_GT(alive, 0);
    particles->Stop();
    EXPECT_TRUE(particles->IsStopped());
    EXPECT_EQ(particles->ParticleCount(), alive);
    host.StepSeconds(0.6);
    EXPECT_EQ(particles->ParticleCount(), 0);
    particles->Play();
    EXPECT_FLOAT_EQ(particles->Time(), 0.0f);
    host.StepSeconds(0.3);
    EXPECT_GT(particles->ParticleCount(), 0);
    particles->Stop(true);
    EXPECT_EQ(particles->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
    particles->rateOverTime = 0.0f;
    // Lifetime outlasts the test, so the count only grows: 7 at 0.25 s, 10 at 0.75 s, and 17 at
    // 1.25 s once the second cycle has repeated its first burst.
    particles->startLifetime = 5.0f;
    particles->bursts = {{0.0f, 7}, {0.5f, 3}};
    host.StepSeconds(0.25);
    EXPECT_EQ(particles->ParticleCount(), 7);
    host.StepSeconds(0.5);
    EXPECT_EQ(particles->ParticleCount(), 10);
    host.StepSeconds(0.5);
    EXPECT_EQ(particles->ParticleCount(), 17);
}

TEST_F(ParticleSystemTest, TwoColorModePicksBetweenTheTwoColours) {
    particles->startColor.mode = engine::MinMaxGradientMode::TwoColors;
    particles->startColor.colorMin = {1, 0, 0, 1};
    particles->startColor.colorMax = {0, 0, 1, 1};
    particles->Emit(200);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (const auto& p : particles->Particles()) {
        // A blend t from red to blue gives r = 1 - t and b = t, so the two add up to 1.
        EXPECT_NEAR(p.color.r + p.color.b, 1.0f, 1e-4f) << "on the line between the two colours";
        EXPECT_EQ(p.color.g, 0.0f);
        lowest = std::min(lowest, p.color.b);
        highest = std::max(highest, p.color.b);
    }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
}

TEST_F(ParticleSystemTest, GradientModeFollowsTheCycle) {
    particles->startColor.mode = engine::MinMaxGradientMode::Gradient;
    particles->startColor.gradient = engine::Gradient::TwoColors({0, 0, 0, 1}, {1, 1, 1, 1});
    particles->rateOverTime = 0.0f;
    host.StepSeconds(0.5);
    particles->Emit(1);
    // Black to white over a 1 s cycle makes the red channel equal to the cycle time, about 0.5
    // here.
    EXPECT_NEAR(particles->Particles().back().color.r, particles->Time(), 1e-4f);
    EXPECT_GT(particles->Particles().back().color.r, 0.4f);
}

} // namespace
