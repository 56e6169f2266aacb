// Renders a sample frame without a window: SVG sprites, a gradient line strip, a mesh, discs, rounded panels and
// coloured text, then saves it. Usage: render_demo [output.png]
#include <SDL.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer2d.h"
#include "engine/render/screen_capture.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/view2d.h"

// The frame is built in two passes over one renderer: first in world units through the view's
// transform, then in plain screen pixels for the panels and text. Nothing is read back until the
// queued drawing has been flushed and the frame ended. The exit code is 1 when there is no device
// or the PNG cannot be saved.
int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "render_demo.png";
    auto device = engine::RenderDevice::CreateHeadless(960, 540);
    if (device == nullptr) {
        return 1;
    }
    // The cache, text renderer and 2D renderer all borrow the device's renderer, so the device is
    // declared first and therefore destroyed last.
    engine::TextureCache textures(device->Renderer());
    engine::TextRenderer text(device->Renderer());
    engine::Renderer2D renderer(device->Renderer());
    device->BeginFrame(engine::Color::FromBytes(28, 32, 44));

    engine::View2D view;
    view.size = 5.0f;
    view.viewport = {0, 0, 960, 540};
    renderer.SetTransform(view.WorldToScreenTransform());
    // SVGs are rasterised at the size they will cover on screen: 1.6 world units turned into
    // pixels, rounded up so the bitmap is not smaller than the sprite.
    const int spritePixels = static_cast<int>(std::ceil(1.6f * view.PixelsPerUnit()));
    const std::array<const char*, 3> files{"sprites/circle.svg", "sprites/square_rounded.svg", "sprites/arrow.svg"};
    const std::array<engine::Color, 3> tints{engine::Color::FromBytes(230, 60, 60),
                                             engine::Color::FromBytes(60, 170, 240),
                                             engine::Color::FromBytes(250, 200, 40)};
    for (size_t i = 0; i < files.size(); ++i) {
        const auto texture = textures.GetSized(files[i], spritePixels);
        engine::SpriteDesc sprite;
        sprite.texture = texture.get();
        // Sprites are 1.6 wide at a pitch of 2, so x runs -7, -5, -3 with gaps of 0.4; the flipped
        // arrow at -1 and the fallback sprite at 1 continue the row.
        sprite.position = {-7.0f + 2.0f * static_cast<float>(i), 3.0f};
        sprite.size = {1.6f, 1.6f};
        sprite.tint = tints[i];
        sprite.rotationDegrees = i == 2 ? 30.0f : 0.0f;
        renderer.DrawSprite(sprite);
    }
    const auto arrow = textures.GetSized("sprites/arrow.svg", spritePixels);
    engine::SpriteDesc flipped;
    flipped.texture = arrow.get();
    flipped.position = {-1.0f, 3.0f};
    flipped.size = {1.6f, 1.6f};
    flipped.flipX = true;
    flipped.tint = engine::Color::FromBytes(120, 220, 120);
    renderer.DrawSprite(flipped);
    engine::SpriteDesc missing;
    // The result is drawn like any other sprite, so the picture shows what the cache hands back
    // for this path.
    const auto fallback = textures.Get("sprites/does_not_exist.png");
    missing.texture = fallback.get();
    missing.position = {1.0f, 3.0f};
    missing.size = {1.2f, 1.2f};
    renderer.DrawSprite(missing);

    std::vector<engine::Vec2> wave;
    std::vector<engine::Color> gradient;
    // The inclusive bound gives 25 points, so t reaches exactly 0 and 1 and the line spans x from
    // -7.5 to 7.5. Each point gets its own colour, which keeps both vectors the same length.
    for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 24.0f;
        wave.push_back({-7.5f + 15.0f * t, 0.6f + 0.9f * std::sin(t * 12.0f)});
        gradient.push_back(
            engine::Color::Lerp(engine::Color::FromBytes(255, 80, 200), engine::Color::FromBytes(80, 240, 255), t));
    }
    renderer.DrawLineStrip(wave, gradient, 0.22f);
    const std::array<engine::Vec2, 4> zigzag{{{3.2f, 2.6f}, {4.6f, 3.8f}, {5.3f, 2.4f}, {7.2f, 3.6f}}};
    // One colour serves the whole strip of four points, unlike the per-point gradient above.
    const std::array<engine::Color, 1> white{engine::Color::White()};
    renderer.DrawLineStrip(zigzag, white, 0.3f);

    const std::array<engine::Vec2, 5> fan{
        {{-6.0f, -2.5f}, {-7.0f, -1.0f}, {-5.0f, -0.6f}, {-4.0f, -2.2f}, {-5.6f, -4.0f}}};
    const std::array<engine::Color, 5> fanColors{
        engine::Color::White(), engine::Color::FromBytes(255, 0, 0), engine::Color::FromBytes(0, 255, 0),
        engine::Color::FromBytes(0, 0, 255), engine::Color::FromBytes(255, 255, 0)};
    // Each three indices form a triangle around vertex 0, the white hub; the last one, 0-4-1,
    // closes the ring. Indices must stay below the five vertices.
    const std::array<int, 12> fanIndices{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    renderer.DrawMesh(fan, fanColors, fanIndices);

    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 0.52 rad make 6.24, just short of a full turn. Radii grow from 0.12 to
        // 0.45, so only the last two discs overlap and show the translucency.
        const float angle = static_cast<float>(i) * 0.52f;
        const engine::Vec2 at{-1.5f + 1.6f * std::cos(angle), -2.4f + 1.6f * std::sin(angle)};
        renderer.FillDisc(at, 0.12f + 0.03f * static_cast<float>(i),
                          engine::Color::Lerp(engine::Color::FromBytes(255, 160, 0),
                                              engine::Color::FromBytes(255, 40, 40), static_cast<float>(i) / 11.0f)
                              .WithAlpha(0.85f));
    }
    renderer.SetBlendMode(engine::BlendMode::Additive);
    renderer.FillDisc({-1.5f, -2.4f}, 0.7f, engine::Color::FromBytes(60, 60, 160));
    // The blend mode stays set on the renderer, so it is put back before the panels are drawn.
    renderer.SetBlendMode(engine::BlendMode::Alpha);

    // From here on coordinates are pixels of the 960 by 540 frame.
    renderer.SetTransform({});
    renderer.FillRoundedRect({560, 330, 360, 170}, 24, engine::Color::FromBytes(250, 250, 250, 230));
    renderer.FillRoundedRect({575, 345, 330, 50}, 16, engine::Color::FromBytes(40, 120, 220));
    engine::TextStyle heading;
    heading.pixelSize = 30;
    heading.bold = true;
    heading.hAlign = engine::HAlign::Centre;
    heading.vAlign = engine::VAlign::Middle;
    text.DrawInRect(renderer, "PLAYER <color=yellow>ONE</color> WINS", {575, 345, 330, 50}, heading);
    engine::TextStyle body;
    body.pixelSize = 20;
    body.color = engine::Color::FromBytes(30, 30, 30);
    body.wrapWidth = 320;
    body.hAlign = engine::HAlign::Centre;
    text.Draw(renderer,
              "Score <color=#D02020>12</color> to <color=#2060D0>9</color>. Tap <color=green>start</color> to play "
              "again, <color=#ff00ff80>half</color> and <broken> tags stay.",
              {740, 410}, body);
    // Submits what is still queued; it has to come before the frame ends and the pixels are read.
    renderer.Flush();
    device->EndFrame();

    const engine::PixelImage frame = engine::ReadPixels(device->Renderer());
    if (!engine::SavePng(frame, output)) {
        return 1;
    }
    engine::Log::Info("Wrote " + output + " (" + std::to_string(renderer.Stats().drawCalls) + " draw calls)");
    return 0;
}
