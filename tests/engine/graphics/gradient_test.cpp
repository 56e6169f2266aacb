/*
 * Checks how colour gradients are evaluated and how they are read from scene data. Gradients are
 * built in code or through FieldCodec, then sampled at chosen times and compared channel by
 * channel. MinMaxGradient adds a second input: the first argument of Evaluate is the time along a
 * gradient, the second the blend between its lower and upper setting. Failed reads return false
 * and leave a message in the load context.
 */
#include <gtest/gtest.h>

#include "engine/graphics/gradient.h"
#include "engine/scene/registry.h"

namespace {

using engine::Color;
using engine::Gradient;

void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// The smallest context that FieldCodec can read with. Object references are dropped and templates
// resolve to null, which is enough because the gradient data here contains neither; errors are
// gathered by the base class.
class TestContext : public engine::LoadContext {
public:
    explicit TestContext(const engine::Registry& registry) : LoadContext(registry, "test.json") {}
    void DeferReference(const std::string&, std::function<void(engine::Object*)>) override {}
    engine::Object* LoadTemplate(const std::string&) override { return nullptr; }
};

Gradient RedGreenBlue(engine::GradientMode mode) {
    Gradient gradient;
    // Colour keys are given out of order on purpose, blue at 1, red at 0 and green at 0.5, so
    // correct results need SetKeys to sort them. Alpha runs from 1 at time 0 to 0 at time 1.
    gradient.SetKeys({{{0, 0, 1, 1}, 1.0f}, {{1, 0, 0, 1}, 0.0f}, {{0, 1, 0, 1}, 0.5f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    gradient.mode = mode;
    return gradient;
}

TEST(GradientTest, EvaluatesColourAndAlphaKeysSeparately) {
    struct Case {
        engine::GradientMode mode;
        float t;
        Color expected;
    };
    const Case cases[] = {
        {engine::GradientMode::Blend, -1.0f, {1, 0, 0, 1}},
        {engine::GradientMode::Blend, 0.0f, {1, 0, 0, 1}},
        {engine::GradientMode::Blend, 0.25f, {0.5f, 0.5f, 0, 0.75f}},
        {engine::GradientMode::Blend, 0.75f, {0, 0.5f, 0.5f, 0.25f}},
        {engine::GradientMode::Blend, 2.0f, {0, 0, 1, 0}},
        {engine::GradientMode::Fixed, 0.0f, {1, 0, 0, 1}},
        {engine::GradientMode::Fixed, 0.25f, {0, 1, 0, 0}},
        {engine::GradientMode::Fixed, 0.5f, {0, 1, 0, 0}},
        {engine::GradientMode::Fixed, 0.75f, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " t " << c.t);
        // Blend at 0.25 is halfway from red to green, while alpha, with keys only at the ends, is
        // 0.75. Fixed takes the first key at or after the time, separately for each list: 0.25
        // gives green from the key at 0.5 and alpha 0 from the key at 1. Times outside 0 to 1 use
        // the nearest end key.
        ExpectColor(RedGreenBlue(c.mode).Evaluate(c.t), c.expected);
    }
    // A gradient without any setup is opaque white.
    ExpectColor(Gradient{}.Evaluate(0.3f), Color::White());
}

TEST(GradientTest, SceneDataSortsKeysAndReportsBadValues) {
    engine::Registry registry;
    TestContext ctx(registry);
    Gradient gradient;
    const auto parsed = engine::Json::parse(R"({"mode": "Fixed",
        "colorKeys": [{"color": "#0000FF", "time": 1}, {"color": "#FF0000", "time": 0}],
        "alphaKeys": [{"alpha": 0.5, "time": 0}]})");
    ASSERT_TRUE(engine::FieldCodec<Gradient>::Read(parsed, gradient, ctx));
    EXPECT_EQ(gradient.mode, engine::GradientMode::Fixed);
    ExpectColor(gradient.Evaluate(0.0f), {1, 0, 0, 0.5f});
    // In Fixed mode any time after the red key at 0 already takes the blue key at 1. The single
    // alpha key gives 0.5 at both times.
    ExpectColor(gradient.Evaluate(0.1f), {0, 0, 1, 0.5f});

    // A bare colour string stands for a solid gradient. It replaces the earlier keys entirely:
    // alpha is 1 again, not 0.5.
    ASSERT_TRUE(engine::FieldCodec<Gradient>::Read("#00FF00", gradient, ctx));
    ExpectColor(gradient.Evaluate(0.7f), {0, 1, 0, 1});

    EXPECT_FALSE(engine::FieldCodec<Gradient>::Read(engine::Json::parse(R"({"mode": "Smooth"})"), gradient, ctx));
    EXPECT_FALSE(engine::FieldCodec<Gradient>::Read(
        engine::Json::parse(R"({"colorKeys": [{"color": "nope", "time": 0}]})"), gradient, ctx));
    // One message for each of the two failed reads and none from the successful ones. The
    // assertion also guards the index below, where the message must name the path to the faulty
    // key.
    ASSERT_EQ(ctx.Errors().size(), 2u);
    EXPECT_NE(ctx.Errors()[1].find("/colorKeys/0/color"), std::string::npos) << ctx.Errors()[1];
}

TEST(GradientTest, MinMaxGradientModes) {
    engine::Registry registry;
    TestContext ctx(registry);
    engine::MinMaxGradient setting;
    ASSERT_TRUE(engine::FieldCodec<engine::MinMaxGradient>::Read(
        engine::Json::parse(R"({"mode": "TwoColors", "colorMin": "#000000", "colorMax": "#FFFFFF"})"), setting, ctx));
    // Two plain colours do not depend on time; 0.25 of the way from black to white is 0.25 in each
    // channel.
    ExpectColor(setting.Evaluate(0.9f, 0.25f), {0.25f, 0.25f, 0.25f, 1});

    setting.mode = engine::MinMaxGradientMode::Gradient;
    setting.gradient = Gradient::TwoColors({1, 0, 0, 1}, {0, 0, 1, 1});
    // A single gradient uses only the time: 0.5 gives the middle of red and blue, and the 0.9 has
    // no effect.
    ExpectColor(setting.Evaluate(0.5f, 0.9f), {0.5f, 0, 0.5f, 1});

    setting.mode = engine::MinMaxGradientMode::TwoGradients;
    setting.gradientMin = Gradient::Solid({0, 0, 0, 1});
    setting.gradientMax = Gradient::TwoColors({0, 0, 0, 1}, {1, 1, 1, 1});
    // Both gradients are sampled at time 1, giving black and white, and then mixed half and half.
    ExpectColor(setting.Evaluate(1.0f, 0.5f), {0.5f, 0.5f, 0.5f, 1});

    // A colour string also switches the mode, here from TwoGradients back to Color.
    ASSERT_TRUE(engine::FieldCodec<engine::MinMaxGradient>::Read("#FF0000", setting, ctx));
    EXPECT_EQ(setting.mode, engine::MinMaxGradientMode::Color);
    EXPECT_FALSE(
        engine::FieldCodec<engine::MinMaxGradient>::Read(engine::Json::parse(R"({"mode": "Rainbow"})"), setting, ctx));
}

} // namespace
