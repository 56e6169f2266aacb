/*
 * Checks how the 2D renderer groups shapes into draw calls and what those calls leave on the
 * screen. Drawing only queues shapes; Flush sends them out and adds to the counters in Stats, so
 * the batching tests draw, flush and then compare counts. The pixel tests wrap the same steps in
 * BeginFrame and EndFrame and read the screen back, comparing it with another drawing, single
 * pixels or a stored picture. Two further tests cover change detection for reused atlas regions
 * and the rejection of malformed meshes. The tests share a fixture that gives each of them a fresh
 * 64 x 64 device, renderer and two textures.
 */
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
#include "engine/render/texture_atlas.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

// Members are destroyed in reverse order of declaration, so the textures and the renderer go
// before the device whose SDL renderer they were made with. Keep device first when adding members.
class Renderer2DTest : public testing::Test {
protected:
    void SetUp() override {
        device = engine::RenderDevice::CreateHeadless(64, 64);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use device
        // without checking it again.
        ASSERT_NE(device, nullptr);
        renderer = std::make_unique<engine::Renderer2D>(device->Renderer());
        // Every byte is 255, alpha included, which makes both textures fully opaque. They have
        // equal pixels but are separate textures, so sprites of one cannot share a call with
        // sprites of the other.
        const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
        textureA = engine::Texture::FromRgba(device->Renderer(), 4, 4, pixels);
        textureB = engine::Texture::FromRgba(device->Renderer(), 4, 4, pixels);
    }

    engine::SpriteDesc Sprite(const engine::Texture& texture, Vec2 at) const {
        engine::SpriteDesc sprite;
        // The sprite keeps only a pointer, so the texture has to live until the sprite has been
        // drawn.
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
    // The six calls are: two sprites of A; rectangle, disc and translucent line; one sprite of B;
    // two opaque lines; two additive sprites of B; one sprite of A. The last cannot join the
    // first, because only consecutive shapes merge and the drawing order has to hold.
    EXPECT_EQ(renderer->PendingCalls(), 6);
    renderer->Flush();
    EXPECT_EQ(renderer->Stats().drawCalls, 6);
    EXPECT_EQ(renderer->PendingCalls(), 0);
    // A flush with nothing queued must not count as a call.
    renderer->Flush();
    EXPECT_EQ(renderer->Stats().drawCalls, 6);
}

TEST_F(Renderer2DTest, OpaqueBatchesGoOutUnblendedAndInvisibleShapesNotAtAll) {
    std::vector<uint8_t> holed(4 * 4 * 4, 255);
    // Byte 4 * 5 + 3 = 23 is the alpha of pixel 5, at (1, 1). One step below 255 is enough to make
    // the whole texture count as not opaque.
    holed[4 * 5 + 3] = 254; // one pixel not quite opaque
    const auto holedTexture = engine::Texture::FromRgba(device->Renderer(), 4, 4, holed);
    const auto target = engine::Texture::CreateTarget(device->Renderer(), 4, 4);
    ASSERT_TRUE(textureA->IsOpaque());
    ASSERT_FALSE(holedTexture->IsOpaque());
    // Nothing has been drawn into the target, yet it already counts as not opaque, so pictures of
    // it are blended.
    ASSERT_FALSE(target->IsOpaque());
    const Color half = Color::White().WithAlpha(0.5f);
    struct Case {
        const char* what;
        std::function<void(engine::Renderer2D&)> draw;
        int opaqueCalls;
        // One call is the usual result, so only the case that draws nothing has to give this
        // number.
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
             // The disc joins the rectangle's call, and one translucent shape is enough to have
             // the whole call blended.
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
             // The texture is opaque but the tint's alpha is not, so both have to be looked at
             // before blending is turned off.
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
             // With alpha blending, a shape of zero alpha leaves the screen unchanged, so it is
             // dropped before it can start a call.
             const Color clear = Color::White().WithAlpha(0.0f);
             r.FillRect({0, 0, 8, 8}, clear);
             r.FillRoundedRect({0, 0, 8, 8}, 2, clear);
             r.FillDisc({4, 4}, 4, clear);
             r.DrawImage(*textureA, {0, 0, 8, 8}, clear);
         },
         0, 0},
        {"invisible but overwriting",
         [](auto& r) {
             // Without blending, a shape of zero alpha replaces what is under it, so dropping it
             // would change the picture. It goes out as one call that is not counted as opaque.
             r.SetBlendMode(engine::BlendMode::None);
             r.FillRect({0, 0, 8, 8}, Color::White().WithAlpha(0.0f));
         },
         0},
        {"opaque but additive",
         [](auto& r) {
             r.SetBlendMode(engine::BlendMode::Additive);
             // Additive drawing needs the pixels below even when its colour is opaque, so the call
             // cannot go out unblended.
             r.FillRect({0, 0, 8, 8}, Color::White());
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters add up over flushes and some cases leave another blend mode behind, so both
        // are put back before each case.
        renderer->ResetStats();
        renderer->SetBlendMode(engine::BlendMode::Alpha);
        c.draw(*renderer);
        renderer->Flush();
        EXPECT_EQ(renderer->Stats().opaqueCalls, c.opaqueCalls);
        EXPECT_EQ(renderer->Stats().drawCalls, c.drawCalls);
    }
}

// Pictures of one texture page and the solid shapes between them go out together; what no page holds, another
// blend mode and solid shapes before any picture still start calls of their own.
TEST_F(Renderer2DTest, PanelsLabelsAndIconsOfOnePageGoOutAsOneCall) {
    // Declared before the textures placed on it, so that they are destroyed first.
    engine::TextureAtlas pages(device->Renderer());
    const std::vector<uint8_t> white(16 * 16 * 4, 255);
    std::vector<uint8_t> glyphs = white;
    // One transparent pixel makes the label translucent. The icon uses the untouched white vector
    // and stays opaque, so the cases can choose between a blended and an unblended picture.
    glyphs[3] = 0;
    // The surface uses the vector's memory without copying it, so the vector has to outlive the
    // surface, and SDL_FreeSurface leaves the pixels alone. The row length is 16 * 4 = 64 bytes.
    SDL_Surface* labelPixels =
        SDL_CreateRGBSurfaceWithFormatFrom(glyphs.data(), 16, 16, 32, 16 * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* iconPixels = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(white.data()), 16, 16, 32, 16 * 4,
                                                                 SDL_PIXELFORMAT_RGBA32);
    const auto label = engine::Texture::FromSurface(device->Renderer(), labelPixels, "label", &pages);
    const auto icon = engine::Texture::FromSurface(device->Renderer(), iconPixels, "icon", &pages);
    SDL_FreeSurface(labelPixels);
    SDL_FreeSurface(iconPixels);
    ASSERT_NE(label->Page(), nullptr);
    // Sharing one SDL texture is what allows both pictures into one call; without it the counts
    // below would mean nothing.
    ASSERT_EQ(label->Sdl(), icon->Sdl());
    ASSERT_TRUE(icon->IsOpaque());
    const Color panel = Color::FromBytes(40, 50, 70);
    const std::array<Vec2, 3> line{{{0, 0}, {10, 10}, {20, 0}}};
    const std::array<Color, 1> lineColour{Color::White()};
    const std::array<Vec2, 3> triangle{{{0, 0}, {8, 0}, {0, 8}}};
    struct Case {
        const char* what;
        std::function<void(engine::Renderer2D&)> draw;
        int drawCalls;
        int opaqueCalls;
    };
    const Case cases[] = {
        {"a row of game cards",
         [&](auto& r) {
             // Six cards of five shapes are 30 shapes in one call. The labels and the half
             // transparent strips have it blended, hence no opaque call.
             for (int card = 0; card < 6; ++card) {
                 const float x = 10.0f * static_cast<float>(card);
                 r.DrawImage(*icon, {x, 0, 8, 8});
                 r.FillRoundedRect({x, 10, 9, 9}, 2, panel);
                 r.DrawImage(*label, {x, 10, 8, 4});
                 r.FillRect({x, 20, 9, 1}, panel.WithAlpha(0.5f));
                 r.DrawImage(*label, {x, 22, 8, 4});
             }
         },
         1, 0},
        {"every solid shape joins",
         [&](auto& r) {
             r.DrawImage(*icon, {0, 0, 8, 8});
             r.FillDisc({20, 20}, 4, panel);
             r.DrawLineStrip(line, lineColour, 2);
             r.DrawMesh(triangle, lineColour);
             // A sprite without a texture is a solid shape too and joins the page's call like the
             // others.
             engine::SpriteDesc solid;
             solid.size = {4, 4};
             r.DrawSprite(solid);
         },
         1, 1},
        {"opaque pictures and panels stay unblended",
         [&](auto& r) {
             r.DrawImage(*icon, {0, 0, 8, 8});
             r.FillRect({0, 10, 8, 8}, panel);
             r.DrawImage(*icon, {10, 0, 8, 8});
         },
         1, 1},
        {"one translucent picture blends the call",
         [&](auto& r) {
             r.DrawImage(*icon, {0, 0, 8, 8});
             r.DrawImage(*label, {10, 0, 8, 8});
         },
         1, 0},
        {"a solid panel before the first picture",
         [&](auto& r) {
             // No picture has named a page yet, so this panel goes out alone and unblended. The
             // label then starts the second call, which the last panel joins.
             r.FillRect({0, 0, 64, 64}, panel);
             r.DrawImage(*label, {0, 0, 8, 8});
             r.FillRect({0, 10, 8, 8}, panel);
         },
         2, 1},
        {"a large panel",
         [&](auto& r) {
             r.DrawImage(*icon, {0, 0, 8, 8});
             // A panel this large gets a call of its own although a page is in use, which also
             // parts the two icons. Only the icons' calls are opaque, as the panel is translucent:
             // three calls, two of them opaque.
             r.FillRect({0, 0, 300, 300}, panel.WithAlpha(0.5f));
             r.DrawImage(*icon, {10, 0, 8, 8});
         },
         3, 2},
        {"a picture of its own between",
         [&](auto& r) {
             r.DrawImage(*icon, {0, 0, 8, 8});
             // This texture is on no page, so the solid panel after it has no page to join, and
             // the second icon starts again. All four shapes are opaque, and so are their calls.
             r.DrawImage(*textureA, {10, 0, 8, 8});
             r.FillRect({0, 10, 8, 8}, panel);
             r.DrawImage(*icon, {20, 0, 8, 8});
         },
         4, 4},
        {"another blend mode",
         [&](auto& r) {
             r.DrawImage(*icon, {0, 0, 8, 8});
             // The new mode ends the icon's call. The additive panel comes before any additive
             // picture and so stands alone, as do the additive icon and the last panel. Of these
             // four calls only the first and the last are opaque.
             r.SetBlendMode(engine::BlendMode::Additive);
             r.FillRect({0, 10, 8, 8}, panel);
             r.DrawImage(*icon, {10, 0, 8, 8});
             // The loop below does not reset the blend mode, so a case that changes it has to put
             // it back.
             r.SetBlendMode(engine::BlendMode::Alpha);
             r.FillRect({0, 10, 8, 8}, panel);
         },
         4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer->ResetStats();
        c.draw(*renderer);
        renderer->Flush();
        EXPECT_EQ(renderer->Stats().drawCalls, c.drawCalls);
        EXPECT_EQ(renderer->Stats().opaqueCalls, c.opaqueCalls);
    }
}

// A picture on a page, and solid shapes drawn in its call, give the pixels of a picture of its own and of shapes
// drawn alone, whatever part of it is shown and however it is turned or stretched.
TEST_F(Renderer2DTest, PageRegionsDrawTheSamePixelsAsTexturesOfTheirOwn) {
    constexpr int kW = 6;
    constexpr int kH = 4;
    std::vector<uint8_t> pixels(kW * kH * 4);
    // Red follows the column, green the row, and blue falls with each pixel, so no two texels are
    // alike and a shifted or mirrored lookup shows. Pixel 7, at (1, 1), becomes (40, 60, 185,
    // 255). Every fifth pixel is translucent, which brings blending into the comparison.
    for (int i = 0; i < kW * kH; ++i) {
        pixels[static_cast<size_t>(i) * 4 + 0] = static_cast<uint8_t>(40 * (i % kW));
        pixels[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(60 * (i / kW));
        pixels[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(255 - 10 * i);
        pixels[static_cast<size_t>(i) * 4 + 3] = static_cast<uint8_t>(i % 5 == 0 ? 128 : 255);
    }
    engine::TextureAtlas pages(device->Renderer());
    // Neighbours on the page that a wrong mapping or a missing gutter would show.
    const std::vector<uint8_t> red(8 * 8 * 4, 255);
    const auto before = engine::Texture::FromRgba(device->Renderer(), 8, 8, red);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* neighbour =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(red.data()), 8, 8, 32, 8 * 4, SDL_PIXELFORMAT_RGBA32);
    const auto left = engine::Texture::FromSurface(device->Renderer(), neighbour, "neighbour", &pages);
    const auto region = engine::Texture::FromSurface(device->Renderer(), surface, "region", &pages);
    const auto right = engine::Texture::FromSurface(device->Renderer(), neighbour, "neighbour", &pages);
    SDL_FreeSurface(surface);
    SDL_FreeSurface(neighbour);
    ASSERT_NE(region->Page(), nullptr);
    const auto own = engine::Texture::FromRgba(device->Renderer(), kW, kH, pixels);
    // The reference has to be off any page, or the test would compare one page lookup with
    // another.
    ASSERT_EQ(own->Page(), nullptr);

    struct Case {
        const char* what;
        std::function<void(engine::Renderer2D&, const engine::Texture&)> draw;
    };
    const std::array<Vec2, 4> quad{{{2, 40}, {40, 40}, {40, 60}, {2, 60}}};
    const std::array<Vec2, 4> quadUv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const std::array<int, 6> quadIndices{0, 1, 2, 0, 2, 3};
    const std::array<Color, 1> white{Color::White()};
    const Case cases[] = {
        {"at its own size",
         [](auto& r, const auto& t) {
             r.DrawImage(t, {3, 5, kW, kH});
         }},
        {"stretched and flipped",
         [](auto& r, const auto& t) {
             engine::SpriteDesc sprite;
             sprite.texture = &t;
             sprite.position = {32, 32};
             sprite.size = {30, 20};
             sprite.flipX = true;
             sprite.flipY = true;
             r.DrawSprite(sprite);
         }},
        {"part of it, tinted",
         [](auto& r, const auto& t) {
             engine::SpriteDesc sprite;
             sprite.texture = &t;
             sprite.position = {20, 20};
             sprite.size = {15, 10};
             // On the 6 x 4 picture this starts at texel (3, 1) and spans 3 x 2 texels. On a page
             // it has to be mapped into the region's own part of the page.
             sprite.uv = {0.5f, 0.25f, 0.5f, 0.5f};
             sprite.tint = Color::FromBytes(200, 255, 120, 200);
             r.DrawSprite(sprite);
         }},
        {"turned a quarter",
         [](auto& r, const auto& t) {
             engine::SpriteDesc sprite;
             sprite.texture = &t;
             sprite.position = {30, 30};
             sprite.size = {30, 20};
             sprite.rotationDegrees = 90.0f;
             r.DrawSprite(sprite);
         }},
        {"a mesh", [&](auto& r, const auto& t) { r.DrawMesh(quad, white, quadIndices, &t, quadUv); }},
        {"solid shapes in its call",
         [](auto& r, const auto& t) {
             r.DrawImage(t, {3, 5, kW, kH});
             // With the region these solid shapes can use the page's call, while with the texture
             // of its own they go out separately. The pixels have to be the same either way.
             r.FillRect({10, 10, 20, 12}, Color::FromBytes(30, 200, 90));
             r.FillRoundedRect({20, 30, 30, 20}, 6, Color::FromBytes(200, 60, 200, 140));
             r.FillDisc({48, 16}, 9, Color::FromBytes(250, 200, 40).WithAlpha(0.8f));
             r.DrawImage(t, {40, 50, kW, kH});
         }},
    };
    const auto drawn = [&](const Case& c, const engine::Texture& texture) {
        // Each drawing starts from the same cleared background, so a difference can only come from
        // the texture passed in.
        device->BeginFrame(Color::FromBytes(20, 24, 32));
        c.draw(*renderer, texture);
        renderer->Flush();
        device->EndFrame();
        return engine::ReadPixels(device->Renderer());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::PixelImage expected = drawn(c, *own);
        const engine::PixelImage actual = drawn(c, *region);
        // The loop below indexes both images with one counter, so their sizes have to agree first.
        ASSERT_EQ(expected.rgba.size(), actual.rgba.size());
        int differing = 0;
        for (size_t i = 0; i < expected.rgba.size(); ++i) {
            // This counts bytes, not pixels, and allows no tolerance: one channel off by one fails
            // the case.
            differing += expected.rgba[i] != actual.rgba[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
    }
}

// The damage map and frame signatures tell a region given new pixels at the same place of its page from the old.
TEST_F(Renderer2DTest, NewPicturesInAFreedRegionCountAsAChange) {
    engine::TextureAtlas pages(device->Renderer());
    // Kept outside the lambda, because each rehearsal is compared with the one before it.
    engine::DamageMap damage;
    // Rehearses a frame of the picture: its signature, and whether the damage map saw a change since the last.
    const auto rehearse = [&](const engine::Texture& texture) {
        engine::FrameSignature signature;
        damage.Begin({64, 64});
        damage.SetContext({0, 0}, {0, 0, 64, 64}, false);
        renderer->SetFrameSignature(&signature, true);
        renderer->SetDamageMap(&damage);
        renderer->DrawImage(texture, {0, 0, 8, 8});
        renderer->Flush();
        // The renderer belongs to the fixture and outlives both the signature and the damage map,
        // so it must let go of them here.
        renderer->SetFrameSignature(nullptr, false);
        renderer->SetDamageMap(nullptr);
        // A damage rectangle of zero width means that nothing changed.
        return std::pair{signature.Value(), damage.Finish().w > 0};
    };
    std::vector<uint8_t> pixels(8 * 8 * 4, 255);
    const auto place = [&] {
        // The surface reads the vector's current bytes, so a change to pixels between two calls
        // gives a new picture of the same size.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 8, 8, 32, 8 * 4, SDL_PIXELFORMAT_RGBA32);
        auto texture = engine::Texture::FromSurface(device->Renderer(), surface, "picture", &pages);
        SDL_FreeSurface(surface);
        return texture;
    };
    auto first = place();
    const Rect firstUv = first->UvRect();
    // The first rehearsal also gives the damage map something to compare with, so its own change
    // flag is ignored.
    const uint64_t firstSignature = rehearse(*first).first;
    EXPECT_FALSE(rehearse(*first).second) << "the same picture again";
    // Releasing the first picture frees its region, which the second one then takes.
    first.reset();
    pixels[0] = 0;
    const auto second = place();
    // If the second picture lay elsewhere, its position alone could change the signature, and the
    // test would prove nothing about the pixels.
    ASSERT_EQ(second->UvRect().x, firstUv.x);
    ASSERT_EQ(second->UvRect().y, firstUv.y);
    const auto [secondSignature, changed] = rehearse(*second);
    EXPECT_NE(secondSignature, firstSignature);
    EXPECT_TRUE(changed);
}

TEST_F(Renderer2DTest, BadMeshIsSkippedWithAnError) {
    engine::LogCapture log;
    const std::array<Vec2, 3> triangle{{{0, 0}, {10, 0}, {0, 10}}};
    const std::array<Color, 1> white{Color::White()};
    // Three vertices allow the indices 0 to 2, so 3 is out of range.
    const std::array<int, 3> outside{0, 1, 3};
    // Two indices do not make up a triangle.
    const std::array<int, 2> partial{0, 1};
    renderer->DrawMesh(triangle, white, outside);
    renderer->DrawMesh(triangle, white, partial);
    EXPECT_EQ(log.ErrorCount(), 2u);
    // A bad mesh is refused as a whole, before any part of it is queued.
    EXPECT_EQ(renderer->PendingCalls(), 0);
}

TEST_F(Renderer2DTest, WorldSpriteStaysUprightAndFlipMirrorsIt) {
    // A texture whose top row is red and bottom row is blue shows which way up it landed on screen.
    std::vector<uint8_t> pixels(8 * 8 * 4, 255);
    // The first 32 of the 64 pixels are the upper four rows. They lose green and blue and stay
    // red; the others lose red and green and stay blue.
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
        // Both samples lie in column 32, in row 8 near the top and row 56 near the bottom. The red
        // byte is 255 in one half of the picture and 0 in the other, so 128 tells them apart, and
        // flipping has to swap the two results.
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
    // One colour for each point makes the line a gradient; a single colour, as in other tests,
    // holds for the whole line.
    const std::array<Color, 4> gradient{Color::FromBytes(255, 0, 200), Color::FromBytes(255, 255, 255),
                                        Color::FromBytes(0, 255, 120), Color::FromBytes(0, 120, 255)};
    renderer.DrawLineStrip(zigzag, gradient, 3);
    const std::array<Vec2, 3> triangle{{{4, 62}, {30, 62}, {16, 44}}};
    const std::array<Color, 3> corners{Color::FromBytes(255, 0, 0), Color::FromBytes(0, 255, 0),
                                       Color::FromBytes(0, 0, 255)};
    renderer.DrawMesh(triangle, corners);
    renderer.SetBlendMode(engine::BlendMode::Additive);
    renderer.FillDisc({48, 52}, 8, Color::FromBytes(90, 40, 160));
    // The blend mode stays with the renderer after the flush, so it is put back for whoever draws
    // next.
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
