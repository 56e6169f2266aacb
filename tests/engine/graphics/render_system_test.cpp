/*
 * Renders small JSON scenes on a headless 160x90 device and checks the captured pixels: sorting,
 * culling, viewports, overlays, clearing, render textures, cached sprites and a golden picture.
 * Scene text is assembled from a shared camera and string helpers, loaded into the host's world,
 * and drawn when the host steps. CaptureFrame then hands back the pixels that the tests sample.
 * The fixture owns both device and host, while the render system only borrows the device.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/register_graphics.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/host/headless_host.h"
#include "engine/render/render_device.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/registry.h"

namespace {

// One sprite that covers the whole view of the camera in a named colour, on a sorting layer and order.
std::string SquareAt(const char* name, const char* color, const char* layer, int order, float z = 0.0f) {
    // A 20x20 sprite overfills the view, which is 10 units high and about 17.8 wide for this
    // camera on a 160x90 screen. The name, colour and layer go into the JSON unescaped, so they
    // must not contain quotes or backslashes.
    return std::string(R"({"name": ")") + name + R"(", "transform": {"position": [0, 0, )" + std::to_string(z) +
           R"(]}, "components": [{"type": "SpriteRenderer", "size": [20, 20], "color": ")" + color +
           R"(", "sortingLayerName": ")" + layer + R"(", "sortingOrder": )" + std::to_string(order) + "}]}";
}

// An orthographic size of 5 is half the view height, so 90 pixels show 10 units, or 9 pixels per
// unit. The pixel positions in the tests below follow from this. The camera sits at z = -10, so a
// smaller z is nearer to it as long as it stays in front.
const char* const kCamera = R"({"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
    "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#102030"}]})";

class RenderSystemTest : public testing::Test {
protected:
    void SetUp() override {
        // Component types must be registered before a scene that names them is loaded.
        engine::RegisterGraphics(registry);
        device = engine::RenderDevice::CreateHeadless(160, 90);
        ASSERT_NE(device, nullptr);
        host = std::make_unique<engine::HeadlessHost>(registry);
        render = &host->GetWorld().GetSystem<engine::RenderSystem>();
        // Passes a raw pointer; the fixture keeps ownership and has to keep the device alive for
        // as long as the host may draw.
        render->SetDevice(device.get());
    }

    void TearDown() override {
        // The host goes first because its render system still holds the raw device pointer.
        host.reset();
        device.reset();
    }

    void Load(const std::string& objects) {
        // A failed ASSERT leaves only this helper, so the test that called it carries on after
        // recording the failure.
        ASSERT_TRUE(host->LoadSceneJson(R"({"objects": [)" + objects + "]}")) << log.Errors();
    }

    static engine::Color PixelAt(const engine::PixelImage& image, int x, int y) {
        // Pixels are stored row by row at 4 bytes each. At width 160, pixel (80, 45) starts at
        // byte (45 * 160 + 80) * 4 = 29120. x and y must lie inside the image, so an empty capture
        // cannot be sampled.
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
        return engine::Color::FromBytes(image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]);
    }

    static void ExpectPixel(const engine::PixelImage& image, int x, int y, const char* hex) {
        engine::Color expected;
        ASSERT_TRUE(engine::Color::TryParseHex(hex, expected));
        const engine::Color actual = PixelAt(image, x, y);
        // A tolerance of 0.02 is about 5 steps out of 255, enough to absorb rounding in blending.
        // Alpha is not compared.
        EXPECT_NEAR(actual.r, expected.r, 0.02f) << "at " << x << ", " << y << " expected " << hex;
        EXPECT_NEAR(actual.g, expected.g, 0.02f) << "at " << x << ", " << y << " expected " << hex;
        EXPECT_NEAR(actual.b, expected.b, 0.02f) << "at " << x << ", " << y << " expected " << hex;
    }

    engine::LogCapture log;
    engine::Registry registry;
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::RenderSystem* render = nullptr;
};

TEST_F(RenderSystemTest, SortsByLayerThenOrderThenDistance) {
    struct Case {
        std::string objects;
        const char* visible;
    };
    // Both sprites fill the view, so the centre pixel shows the one drawn on top. In turn: the
    // Foreground layer beats order 50 on Default, order 2 beats order 1, z = -1 is 9 units from
    // the camera and beats z = 1 at 11 units, and a sprite on an unknown layer still lands above
    // Background.
    const Case cases[] = {
        {SquareAt("A", "#FF0000", "Foreground", 0) + "," + SquareAt("B", "#00FF00", "Default", 50), "#FF0000"},
        {SquareAt("A", "#FF0000", "Default", 2) + "," + SquareAt("B", "#00FF00", "Default", 1), "#FF0000"},
        {SquareAt("A", "#FF0000", "Default", 0, 1.0f) + "," + SquareAt("B", "#00FF00", "Default", 0, -1.0f), "#00FF00"},
        {SquareAt("A", "#FF0000", "Background", 0) + "," + SquareAt("B", "#00FF00", "NoSuchLayer", 0), "#00FF00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        Load(std::string(kCamera) + "," + c.objects);
        host->Step(1);
        ExpectPixel(render->CaptureFrame(), 80, 45, c.visible);
    }
    EXPECT_TRUE(log.ContainsSubstring("Unknown sorting layer \"NoSuchLayer\""));
}

TEST_F(RenderSystemTest, CullingMaskViewportAndOverlays) {
    Load(std::string(kCamera) + "," + SquareAt("Hidden", "#FF0000", "Default", 0));
    engine::World& world = host->GetWorld();
    world.FindByName("Hidden")->layer = 5;
    engine::Camera* camera = engine::Camera::Main(world);
    // Clears bit 5 alone, so the camera draws every layer except the one the sprite was just moved
    // to.
    camera->cullingMask = ~(1 << 5);
    // The right half of the screen, pixels 80 to 159. That leaves x = 40 outside the camera and x
    // = 120 inside it.
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    int overlayCalls = 0;
    const int id = render->AddOverlay([&](engine::Renderer2D& renderer, int width, int height) {
        ++overlayCalls;
        // Overlays get the size of the whole screen, not of the camera's rectangle, and may draw
        // where no camera does, such as pixel (2, 2).
        EXPECT_EQ(width, 160);
        EXPECT_EQ(height, 90);
        renderer.FillRect({0, 0, 10, 10}, engine::Color::White());
    });
    host->Step(1);
    const engine::PixelImage frame = render->CaptureFrame();
    ExpectPixel(frame, 40, 45, "#000000");
    ExpectPixel(frame, 120, 45, "#102030");
    ExpectPixel(frame, 2, 2, "#FFFFFF");
    // One step and one capture give a single call, so capturing does not run the overlays again.
    EXPECT_EQ(overlayCalls, 1);
    render->RemoveOverlay(id);
    host->Step(1);
    EXPECT_EQ(overlayCalls, 1);
}

TEST_F(RenderSystemTest, WhatNoCameraClearsIsBlackNotTheLastFrame) {
    struct Case {
        const char* what;
        engine::Rect rect;
        engine::CameraClearFlags clear;
        int x;
        const char* expected;
    };
    const Case cases[] = {
        {"whole screen cleared", {0, 0, 1, 1}, engine::CameraClearFlags::SolidColor, 20, "#102030"},
        {"camera clears nothing", {0, 0, 1, 1}, engine::CameraClearFlags::Nothing, 20, "#000000"},
        {"camera clears its right half", {0.5f, 0, 0.5f, 1}, engine::CameraClearFlags::SolidColor, 20, "#000000"},
    };
    Load(kCamera);
    engine::Camera* camera = engine::Camera::Main(host->GetWorld());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->rect = {0, 0, 1, 1};
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        // Paints the whole previous frame red, so anything left over from it would show up as red
        // instead of the expected black. The overlay has to be removed before the second step, or
        // it would cover the result.
        const int red = render->AddOverlay([](engine::Renderer2D& renderer, int width, int height) {
            renderer.FillRect({0, 0, static_cast<float>(width), static_cast<float>(height)},
                              engine::Color::FromBytes(255, 0, 0));
        });
        host->Step(1);
        render->RemoveOverlay(red);
        camera->rect = c.rect;
        camera->clearFlags = c.clear;
        host->Step(1);
        ExpectPixel(render->CaptureFrame(), c.x, 45, c.expected);
    }
}

TEST_F(RenderSystemTest, RendersACameraIntoATextureOfItsPixelSize) {
    Load(std::string(kCamera) + "," + SquareAt("Red", "#FF0000", "Default", 0));
    engine::Camera* camera = engine::Camera::Main(host->GetWorld());
    camera->rect = {0.0f, 0.0f, 0.5f, 1.0f};
    // At 9 pixels per unit the sprite is 18 pixels wide around the centre (40, 45) of the 80x90
    // texture, which leaves the corner at (2, 2) to the background colour.
    host->GetWorld().FindByName("Red")->GetComponent<engine::SpriteRenderer>()->size = {2, 2};
    engine::PixelImage pixels;
    const auto texture = render->RenderCameraToTexture(*camera, &pixels);
    ASSERT_NE(texture->GetTexture(), nullptr);
    EXPECT_EQ(texture->Width(), 80);
    EXPECT_EQ(texture->Height(), 90);
    ASSERT_EQ(pixels.width, 80);
    ASSERT_EQ(pixels.height, 90);
    ExpectPixel(pixels, 40, 45, "#FF0000");
    ExpectPixel(pixels, 2, 2, "#102030");
    // Rendering into a texture must leave the camera as it was, with no target set and its
    // half-width rectangle intact.
    EXPECT_EQ(camera->targetTexture, nullptr);
    EXPECT_FLOAT_EQ(camera->rect.w, 0.5f);
}

TEST_F(RenderSystemTest, CachedRenderersShowTheSamePictureInTheirPlaceAndFollowRemovals) {
    // Green behind everything, red and blue cached at order 1, yellow over blue at order 2.
    Load(std::string(kCamera) + "," + SquareAt("Back", "#00FF00", "Default", 0) + "," +
         SquareAt("Red", "#FF0000", "Default", 1) + "," + SquareAt("Blue", "#0000FF", "Default", 1) + "," +
         SquareAt("Yellow", "#FFFF00", "Default", 2));
    engine::World& world = host->GetWorld();
    // Looks the object up by name on each call, so it must not be used for an object that has
    // already been destroyed.
    auto sprite = [&](const char* name) { return world.FindByName(name)->GetComponent<engine::SpriteRenderer>(); };
    for (const char* name : {"Red", "Blue", "Yellow"}) {
        sprite(name)->size = {2, 2};
    }
    // With 9 pixels per unit, red is centred on x = 44, blue covers about 107 to 125 and yellow
    // about 111 to 130. So 108 shows bare blue, and 120 shows yellow on top of it.
    sprite("Red")->GetTransform().SetPosition({-4, 0, 0});
    sprite("Blue")->GetTransform().SetPosition({4, 0, 0});
    sprite("Yellow")->GetTransform().SetPosition({4.5f, 0, 0});
    host->Step(1);
    // Reference picture taken with no sprite cached; the cached picture has to match it byte for
    // byte.
    const engine::PixelImage direct = render->CaptureFrame();

    sprite("Red")->cacheInLayer = true;
    host->Step(1);
    sprite("Blue")->cacheInLayer = true; // joins the picture a frame later
    host->Step(2);
    const engine::PixelImage cached = render->CaptureFrame();
    ASSERT_EQ(cached.rgba.size(), direct.rgba.size());
    EXPECT_EQ(cached.rgba, direct.rgba);
    ExpectPixel(cached, 44, 45, "#FF0000");
    ExpectPixel(cached, 108, 45, "#0000FF");
    ExpectPixel(cached, 120, 45, "#FFFF00");

    // Checks both ways out of the cached picture: red is destroyed, while blue leaves by flag and
    // moves to the centre. Their old places at 44 and 108 must turn green again, as yellow starts
    // just right of 108.
    world.Destroy(sprite("Red")->GetObject());
    sprite("Blue")->cacheInLayer = false;
    sprite("Blue")->GetTransform().SetPosition({0, 0, 0});
    host->Step(2);
    const engine::PixelImage after = render->CaptureFrame();
    ExpectPixel(after, 44, 45, "#00FF00");
    ExpectPixel(after, 80, 45, "#0000FF");
    ExpectPixel(after, 108, 45, "#00FF00");
}

TEST_F(RenderSystemTest, DrawsNothingWithoutADevice) {
    // Takes away the device that SetUp attached. Frames still step without logging errors,
    // captures come back empty, and the screen size falls back to 1920x1080.
    render->SetDevice(nullptr);
    Load(std::string(kCamera) + "," + SquareAt("A", "#FF0000", "Default", 0));
    host->Step(3);
    EXPECT_TRUE(render->CaptureFrame().Empty());
    EXPECT_EQ(render->ScreenSize(), glm::ivec2(1920, 1080));
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(RenderSystemTest, SmallSceneMatchesTheGoldenPicture) {
    Load(std::string(kCamera) + R"(,
        {"name": "Ball", "transform": {"position": [-4, 1.5, 0]},
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/circle.svg", "color": "#E63946", "size": [2.5, 2.5],
                         "outline": true, "outlineColor": "#FFD23F", "outlineThickness": 0.15}]},
        {"name": "Arrow", "transform": {"position": [-4, -2, 0], "rotation": [0, 0, 30]},
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/arrow.svg", "size": [2.5, 2.5], "flipX": true}]},
        {"name": "Line", "components": [{"type": "LineRenderer", "positions": [[-1, -3, 0], [0.5, 3, 0], [2, -3, 0]],
         "startWidth": 0.2, "endWidth": 0.6, "colorGradient": {"colorKeys": [{"color": "#4CC9F0", "time": 0},
                                                                           {"color": "#F72585", "time": 1}]}}]},
        {"name": "Box", "transform": {"position": [5, 0, 0], "rotation": [-25, 35, 0], "scale": 3},
         "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "materials": ["#FF9F1C"]}]})");
    host->Step(1);
    const engine::PixelImage frame = render->CaptureFrame();
    // Compares the whole frame with the stored picture, so a change to outlines, flipping, line
    // widths and gradients, or mesh drawing shows up here even if no single-pixel test notices it.
    test::ExpectMatchesGolden(frame, "graphics_scene");
}

} // namespace
