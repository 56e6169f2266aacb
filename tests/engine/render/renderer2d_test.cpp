#include "support/golden.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer2d.h"
#include "engine/render/screen_capture.h"

namespace {

using engine::Color;
using engine::Vec2;

class Renderer2DTest : public testing::Test {
protected:
    void SetUp() override {
        device = engine::RenderDevice::CreateHeadless(64, 64);
        ASSERT_NE(device, nullptr);
        renderer = std::make_unique<engine::Renderer2D>(device->Renderer());
        const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
        textureA = engine::Texture::FromRgba(device->Renderer(), 4, 4, pixels);
        textureB = engine::Texture::FromRgba(device->Renderer(), 4, 4, pixels);
    }

    engine::SpriteDesc Sprite(const engine::Texture& texture, Vec2 at) const {
        engine::SpriteDesc sprite;
        sprite.texture = &texture;
        sprite.position = at;
        sprite.size = {8, 8};
        return sprite;
    }

    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::Renderer2D> renderer;
    std::unique_ptr<engine::Texture> textureA;
    std::unique_ptr<engine::Texture> textureB;
};

TEST_F(Renderer2DTest, MergesConsecutiveShapesSharingTextureAndBlend) {
    renderer->DrawSprite(Sprite(*textureA, {10, 10}));
    renderer->DrawSprite(Sprite(*textureA, {20, 10}));
    renderer->FillRect({0, 0, 4, 4}, Color::White());
    renderer->FillDisc({30, 30}, 5, Color::White());
    const std::array<Vec2, 3> line{{{0, 0}, {10, 10}, {20, 0}}};
    // Solid shapes share one call whatever their alpha: the rectangle, the disc and the translucent line.
    const std::array<Color, 1> translucent{Color::White().WithAlpha(0.5f)};
    renderer->DrawLineStrip(line, translucent, 2);
    renderer->DrawSprite(Sprite(*textureB, {40, 40}));
    const std::array<Color, 1> opaque{Color::White()};
    renderer->DrawLineStrip(line, opaque, 2);
    renderer->DrawLineStrip(line, opaque, 2);
    renderer->SetBlendMode(engine::BlendMode::Additive);
    renderer->DrawSprite(Sprite(*textureB, {40, 40}));
    renderer->DrawSprite(Sprite(*textureB, {50, 40}));
    renderer->SetBlendMode(engine::BlendMode::Alpha);
    renderer->DrawSprite(Sprite(*textureA, {10, 10}));
    EXPECT_EQ(renderer->PendingCalls(), 6);
    renderer->Flush();
    EXPECT_EQ(renderer->Stats().drawCalls, 6);
    EXPECT_EQ(renderer->PendingCalls(), 0);
    renderer->Flush();
    EXPECT_EQ(renderer->Stats().drawCalls, 6);
}

TEST_F(Renderer2DTest, OpaqueBatchesGoOutUnblendedAndInvisibleShapesNotAtAll) {
    std::vector<uint8_t> holed(4 * 4 * 4, 255);
    holed[4 * 5 + 3] = 254; // one pixel not quite opaque
    const auto holedTexture = engine::Texture::FromRgba(device->Renderer(), 4, 4, holed);
    const auto target = engine::Texture::CreateTarget(device->Renderer(), 4, 4);
    ASSERT_TRUE(textureA->IsOpaque());
    ASSERT_FALSE(holedTexture->IsOpaque());
    ASSERT_FALSE(target->IsOpaque());
    const Color half = Color::White().WithAlpha(0.5f);
    struct Case {
        const char* what;
        std::function<void(engine::Renderer2D&)> draw;
        int opaqueCalls;
        int drawCalls = 1;
    };
    const Case cases[] = {
        {"opaque rectangle",
         [](auto& r) {
             r.FillRect({0, 0, 8, 8}, Color::White());
         },
         1},
        {"translucent rectangle",
         [&](auto& r) {
             r.FillRect({0, 0, 8, 8}, half);
         },
         0},
        {"opaque and translucent in one call",
         [&](auto& r) {
             r.FillRect({0, 0, 8, 8}, Color::White());
             r.FillDisc({20, 20}, 4, half);
         },
         0},
        {"opaque picture",
         [&](auto& r) {
             r.DrawImage(*textureA, {0, 0, 8, 8});
         },
         1},
        {"opaque picture, translucent tint",
         [&](auto& r) {
             r.DrawImage(*textureA, {0, 0, 8, 8}, half);
         },
         0},
        {"picture with a translucent pixel",
         [&](auto& r) {
             r.DrawImage(*holedTexture, {0, 0, 8, 8});
         },
         0},
        {"render target",
         [&](auto& r) {
             r.DrawImage(*target, {0, 0, 8, 8});
         },
         0},
        {"invisible shapes",
         [&](auto& r) {
             const Color clear = Color::White().WithAlpha(0.0f);
             r.FillRect({0, 0, 8, 8}, clear);
             r.FillRoundedRect({0, 0, 8, 8}, 2, clear);
             r.FillDisc({4, 4}, 4, clear);
             r.DrawImage(*textureA, {0, 0, 8, 8}, clear);
         },
         0, 0},
        {"invisible but overwriting",
         [](auto& r) {
             r.SetBlendMode(engine::BlendMode::None);
             r.FillRect({0, 0, 8, 8}, Color::White().WithAlpha(0.0f));
         },
         0},
        {"opaque but additive",
         [](auto& r) {
             r.SetBlendMode(engine::BlendMode::Additive);
             r.FillRect({0, 0, 8, 8}, Color::White());
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer->ResetStats();
        renderer->SetBlendMode(engine::BlendMode::Alpha);
        c.draw(*renderer);
        renderer->Flush();
        EXPECT_EQ(renderer->Stats().opaqueCalls, c.opaqueCalls);
        EXPECT_EQ(renderer->Stats().drawCalls, c.drawCalls);
    }
}

TEST_F(Renderer2DTest, BadMeshIsSkippedWithAnError) {
    engine::LogCapture log;
    const std::array<Vec2, 3> triangle{{{0, 0}, {10, 0}, {0, 10}}};
    const std::array<Color, 1> white{Color::White()};
    const std::array<int, 3> outside{0, 1, 3};
    const std::array<int, 2> partial{0, 1};
    renderer->DrawMesh(triangle, white, outside);
    renderer->DrawMesh(triangle, white, partial);
    EXPECT_EQ(log.ErrorCount(), 2u);
    EXPECT_EQ(renderer->PendingCalls(), 0);
}

TEST_F(Renderer2DTest, WorldSpriteStaysUprightAndFlipMirrorsIt) {
    // A texture whose top row is red and bottom row is blue shows which way up it landed on screen.
    std::vector<uint8_t> pixels(8 * 8 * 4, 255);
    for (size_t p = 0; p < 64; ++p) {
        const bool top = p < 32;
        pixels[p * 4 + (top ? 1 : 0)] = 0;
        pixels[p * 4 + (top ? 2 : 1)] = 0;
    }
    const auto texture = engine::Texture::FromRgba(device->Renderer(), 8, 8, pixels);
    engine::View2D view;
    view.viewport = {0, 0, 64, 64};
    view.size = 2;
    for (const bool flip : {false, true}) {
        device->BeginFrame(Color::Black());
        renderer->SetTransform(view.WorldToScreenTransform());
        engine::SpriteDesc sprite;
        sprite.texture = texture.get();
        sprite.size = {4, 4};
        sprite.flipY = flip;
        renderer->DrawSprite(sprite);
        renderer->Flush();
        device->EndFrame();
        const engine::PixelImage frame = engine::ReadPixels(device->Renderer());
        ASSERT_EQ(frame.width, 64);
        const uint8_t topRed = frame.rgba[(8 * 64 + 32) * 4];
        const uint8_t bottomRed = frame.rgba[(56 * 64 + 32) * 4];
        EXPECT_EQ(topRed > 128, !flip);
        EXPECT_EQ(bottomRed > 128, flip);
    }
}

// Draws one of each shape; the result is compared with a committed picture to catch changes in the look.
void DrawGoldenScene(engine::RenderDevice& device, engine::Renderer2D& renderer) {
    device.BeginFrame(Color::FromBytes(20, 24, 32));
    renderer.FillRect({2, 2, 20, 12}, Color::FromBytes(220, 60, 60));
    renderer.FillRoundedRect({26, 2, 36, 16}, 6, Color::FromBytes(60, 160, 230));
    renderer.FillDisc({12, 30}, 9, Color::FromBytes(250, 200, 40).WithAlpha(0.8f));
    const std::array<Vec2, 4> zigzag{{{28, 40}, {40, 24}, {48, 40}, {60, 26}}};
    const std::array<Color, 4> gradient{Color::FromBytes(255, 0, 200), Color::FromBytes(255, 255, 255),
                                        Color::FromBytes(0, 255, 120), Color::FromBytes(0, 120, 255)};
    renderer.DrawLineStrip(zigzag, gradient, 3);
    const std::array<Vec2, 3> triangle{{{4, 62}, {30, 62}, {16, 44}}};
    const std::array<Color, 3> corners{Color::FromBytes(255, 0, 0), Color::FromBytes(0, 255, 0),
                                       Color::FromBytes(0, 0, 255)};
    renderer.DrawMesh(triangle, corners);
    renderer.SetBlendMode(engine::BlendMode::Additive);
    renderer.FillDisc({48, 52}, 8, Color::FromBytes(90, 40, 160));
    renderer.SetBlendMode(engine::BlendMode::Alpha);
    renderer.Flush();
    device.EndFrame();
}

TEST_F(Renderer2DTest, ShapesMatchTheGoldenPicture) {
    DrawGoldenScene(*device, *renderer);
    const engine::PixelImage frame = engine::ReadPixels(device->Renderer());
    test::ExpectMatchesGolden(frame, "render_shapes");
}

} // namespace
