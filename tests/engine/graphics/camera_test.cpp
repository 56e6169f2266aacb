/*
 * Checks how an orthographic Camera converts between world, viewport and screen coordinates, how
 * the main camera is chosen and how sprite bounds are formed. Each test builds its objects in the
 * world of a headless host, whose output of 1920 by 1080 pixels underlies the expected numbers.
 * Viewport coordinates run from 0 to 1 with y upwards, screen coordinates are pixels with y
 * downwards, and the third component of both is the distance in front of the camera.
 */
#include <gtest/gtest.h>

#include "engine/graphics/camera.h"
#include "engine/graphics/register_graphics.h"
#include "engine/graphics/render_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/host/headless_host.h"
#include "engine/scene/registry.h"

namespace {

using engine::Vec3;

// Wide enough for float rounding at pixel coordinates in the thousands.
constexpr float kTolerance = 1e-3f;

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

class CameraTest : public testing::Test {
protected:
    // Runs after both members are built, so the graphics types are registered once the host exists
    // but before a test adds a component.
    CameraTest() { engine::RegisterGraphics(registry); }

    // Angles are in degrees. The camera belongs to its object in the world, and tests change it
    // through the returned reference.
    engine::Camera& AddCamera(const Vec3& position, const Vec3& euler = Vec3(0.0f)) {
        engine::Object& object = host.GetWorld().CreateObject("Camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        return *object.AddComponent<engine::Camera>();
    }

    // The host is constructed from the registry, so the registry has to be declared first.
    engine::Registry registry;
    engine::HeadlessHost host{registry};
};

TEST_F(CameraTest, TwoDimensionalCameraMapsItsViewOntoTheScreen) {
    engine::Camera& camera = AddCamera({1, 2, -10});
    camera.orthographicSize = 5;
    EXPECT_EQ(camera.OutputSize(), glm::ivec2(1920, 1080));
    EXPECT_NEAR(camera.Aspect(), 1920.0f / 1080.0f, kTolerance);

    struct Case {
        Vec3 viewport;
        Vec3 world;
    };
    // orthographicSize is half the visible height. With size 5 and the centre at y = 2 the view
    // spans -3 to 7, and the aspect ratio widens the half width to about 8.89.
    const float halfWidth = 5.0f * 1920.0f / 1080.0f;
    const Case cases[] = {
        {{0.5f, 0.5f, 10.0f}, {1, 2, 0}},
        {{0.0f, 0.0f, 10.0f}, {1 - halfWidth, -3, 0}},
        {{1.0f, 1.0f, 10.0f}, {1 + halfWidth, 7, 0}},
        {{0.5f, 1.0f, 0.0f}, {1, 7, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "viewport " << c.viewport.x << ", " << c.viewport.y);
        // Each pair is checked in both directions, so the two conversions must be inverses. Depth
        // 10 from a camera at z = -10 reaches z = 0, while depth 0 stays on the camera's own
        // plane.
        ExpectNear(camera.ViewportToWorldPoint(c.viewport), c.world);
        ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport);
    }
    // Screen points count pixels from the top-left corner.
    ExpectNear(camera.WorldToScreenPoint({1, 7, 0}), {960, 0, 10});
    // Pixel row 1080 is the bottom edge, which is y = -3 in the world.
    ExpectNear(camera.ScreenToWorldPoint({0, 1080, 10}), {1 - halfWidth, -3, 0});
}

TEST_F(CameraTest, ViewportRectAndSizeChangeScaleAndAspect) {
    engine::Camera& camera = AddCamera({0, 0, -10});
    camera.orthographicSize = 2;
    // The right half of the screen: 960 pixels wide, starting at x = 960, so its centre is at 960
    // + 480 = 1440.
    camera.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(camera.PixelWidth(), 960);
    EXPECT_EQ(camera.PixelHeight(), 1080);
    EXPECT_NEAR(camera.Aspect(), 960.0f / 1080.0f, kTolerance);
    // The viewport's centre is the camera's centre, in the right half of the screen.
    ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {1440, 540, 10});
    // With size 2, y = 2 is the top edge of the view and so pixel row 0.
    ExpectNear(camera.WorldToScreenPoint({0, 2, 0}), {1440, 0, 10});

    // A target texture replaces the screen as the output, and the viewport rectangle still
    // applies: half of 200 is 100.
    camera.targetTexture = std::make_shared<engine::RenderTexture>(200, 100);
    EXPECT_EQ(camera.OutputSize(), glm::ivec2(200, 100));
    EXPECT_EQ(camera.PixelWidth(), 100);
}

TEST_F(CameraTest, TopDownCameraTakesItsViewPlaneFromItsRotation) {
    engine::Camera& camera = AddCamera({0, 10, 0}, {90, 0, 0});
    camera.orthographicSize = 5;
    // Looking down -y: world +x is screen right, world +z is screen up, height is depth.
    ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {960, 540, 10});
    // Five units cover half of the 1080 rows, so one unit is 540 / 5 = 108 pixels.
    ExpectNear(camera.WorldToScreenPoint({1, 0, 0}), {960 + 108, 540, 10});
    ExpectNear(camera.WorldToScreenPoint({0, 0, 1}), {960, 540 - 108, 10});
    // Raising the point by 3 leaves its pixel unchanged and shortens the depth from 10 to 7.
    ExpectNear(camera.WorldToScreenPoint({0, 3, 0}), {960, 540, 7});
    const engine::Ray ray = camera.ScreenPointToRay({960, 540});
    ExpectNear(ray.origin, {0, 10, 0});
    ExpectNear(ray.direction, {0, -1, 0});
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndSkipsDisabledOnes) {
    EXPECT_EQ(engine::Camera::Main(host.GetWorld()), nullptr);
    engine::Camera& first = AddCamera({0, 0, -10});
    engine::Camera& tagged = AddCamera({0, 0, -10});
    // Without a tagged camera the one created first wins. The tag then outranks creation order,
    // but only while that camera is enabled.
    EXPECT_EQ(engine::Camera::Main(host.GetWorld()), &first);
    tagged.GetObject().tag = "MainCamera";
    EXPECT_EQ(engine::Camera::Main(host.GetWorld()), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(host.GetWorld()), &first);
}

TEST_F(CameraTest, SpriteBoundsFollowThePictureAspectAndTheTransform) {
    engine::Object& object = host.GetWorld().CreateObject("Cloud");
    auto* sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("sprites/cloud.svg");
    EXPECT_NEAR(sprite->LocalSize().x, 1.92f, kTolerance);
    EXPECT_NEAR(sprite->LocalSize().y, 1.12f, kTolerance);

    object.GetTransform().SetPosition({3, 1, 0});
    object.GetTransform().SetLocalScale({2, 2, 1});
    // Puts the lower left corner at the object's position, so the minimum of the bounds equals (3,
    // 1, 0). The scale of 2 doubles 1.92 by 1.12 to 3.84 by 2.24.
    sprite->pivot = {0, 0};
    const engine::Bounds bounds = sprite->WorldBounds();
    ExpectNear(bounds.Min(), {3, 1, 0});
    ExpectNear(bounds.Size(), {3.84f, 2.24f, 0});

    sprite->size = {1, 3};
    EXPECT_NEAR(sprite->LocalBounds().Size().y, 3.0f, kTolerance);
}

} // namespace
