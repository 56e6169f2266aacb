/*
 * Draws turned UI elements on a headless device and reads the pixels back, to show that pictures,
 * panels, partial fills and text turn with their parents about their pivots. The fixture builds
 * one panel with a picture and a half-filled bar inside; a test turns them, draws a frame and
 * looks up colours at points worked out from the elements' own corners. Those corners are first
 * checked against numbers worked by hand, since the pixel tests take their sample points from
 * them.
 */
#include "engine/host/headless_host.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer2d.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// Width and height of the device and the canvas. With no scaler on the canvas, one unit is one
// pixel and its centre is (200, 200).
constexpr int kScreen = 400;

struct Rgb {
    int r, g, b;
};

// Any two of these colours differ by at least 160 in some channel, far more than the tolerance of
// Near, so a sample cannot pass for its neighbour. A new colour should keep that distance.
constexpr Rgb kBackground{0, 0, 0};
constexpr Rgb kPanel{40, 40, 160};
constexpr Rgb kUpperLeft{255, 0, 0};
constexpr Rgb kUpperRight{0, 255, 0};
constexpr Rgb kLowerLeft{255, 255, 0};
constexpr Rgb kLowerRight{0, 255, 255};
constexpr Rgb kFill{255, 128, 255};

Rgb PixelAt(const engine::PixelImage& image, Vec2 p) {
    // Floor rather than a plain cast: a cast would turn -0.5 into 0 and read the edge pixel
    // instead of reporting a point off the image.
    const int x = static_cast<int>(std::floor(p.x));
    const int y = static_cast<int>(std::floor(p.y));
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        // Matches no real colour. Returning black here would let a point off the image pass as
        // background.
        return {-1000, -1000, -1000};
    }
    // Four bytes to a pixel, rows from the top: in an image 400 wide, pixel (3, 2) starts at (2 *
    // 400 + 3) * 4 = 3212.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

bool Near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24;
}

std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The screen point at fractions (u from the element's left, v from its bottom) of an element, taken from the corners
// that hit testing uses, so drawing is held to the same geometry as pointers.
Vec2 AtFraction(const engine::RectTransform& rect, float u, float v) {
    Vec2 corners[4];
    rect.GetWorldCorners(corners);
    // Corner 0 is the lower left, 1 the upper left and 3 the lower right, so the two differences
    // are the element's own x and y axes on screen, whatever its turn. With corners (170, 200),
    // (210, 200) and (170, 280) for 0, 1 and 3, the fractions 0.25 and 0.75 give (200, 220).
    return corners[0] + u * (corners[3] - corners[0]) + v * (corners[1] - corners[0]);
}

// An 8 x 8 picture with a differently coloured quadrant in each corner, so any turn or mirror of it shows.
std::shared_ptr<engine::Texture> QuadrantPicture(SDL_Renderer* renderer) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The first rows of the data are the top of the picture, so y below 4 is the upper
            // half.
            const Rgb c = y < 4 ? (x < 4 ? kUpperLeft : kUpperRight) : (x < 4 ? kLowerLeft : kLowerRight);
            rgba.insert(rgba.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b),
                                     uint8_t{255}});
        }
    }
    return engine::Texture::FromRgba(renderer, 8, 8, rgba);
}

class RotatedDrawTest : public testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUi(registry);
        device = engine::RenderDevice::CreateHeadless(kScreen, kScreen);
        // A fatal failure here ends SetUp and keeps the test body from running, so the null
        // element pointers below are not used.
        ASSERT_NE(device, nullptr);
        ui().SetDevice(device.get());
        ui().SetScreenSize({kScreen, kScreen});
        engine::Object& canvas = world().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();

        // Placed like a seat: pivot on its lower edge, off the canvas centre, turned towards an edge.
        seat = &AddRect("Seat", canvas, {0.5f, 0.5f}, {0.5f, 0.0f}, {200, 100}, {40, 20});
        engine::Image* panel = seat->GetObject().AddComponent<engine::Image>();
        panel->color = engine::Color::FromBytes(kPanel.r, kPanel.g, kPanel.b);
        panel->cornerRadius = 12.0f;

        // Pivot off the picture's centre, so turning it about the wrong point moves it.
        picture = &AddRect("Picture", seat->GetObject(), {0.25f, 0.5f}, {0.25f, 0.5f}, {80, 40}, {10, 0});
        picture->GetObject().AddComponent<engine::Image>()->SetTexture(QuadrantPicture(device->Renderer()));

        fill = &AddRect("Fill", seat->GetObject(), {0.75f, 0.5f}, {0.5f, 0.5f}, {60, 40}, {0, 0});
        engine::Image* fillImage = fill->GetObject().AddComponent<engine::Image>();
        fillImage->color = engine::Color::FromBytes(kFill.r, kFill.g, kFill.b);
        fillImage->imageType = engine::ImageType::Filled;
        fillImage->fillMethod = engine::FillMethod::Horizontal;
        // The left half is painted and the right half shows the panel behind it, so one element
        // yields two different samples.
        fillImage->fillAmount = 0.5f;
    }

    engine::World& world() { return host.GetWorld(); }
    engine::UiSystem& ui() { return world().GetSystem<engine::UiSystem>(); }

    engine::RectTransform& AddRect(const char* name, engine::Object& parent, Vec2 anchor, Vec2 pivot, Vec2 size,
                                   Vec2 position) {
        engine::Object& object = world().CreateObject(name, &parent.GetTransform());
        auto& rect = *object.AddComponent<engine::RectTransform>();
        rect.anchorMin = anchor;
        rect.anchorMax = anchor;
        rect.pivot = pivot;
        rect.sizeDelta = size;
        rect.anchoredPosition = position;
        return rect;
    }

    // Sets the turn relative to the parent and replaces the last one, so cases can follow each
    // other without a reset. Positive degrees turn counter-clockwise on screen.
    static void Turn(engine::RectTransform& rect, float degrees) {
        rect.GetTransform().SetLocalRotation(engine::QuatFromEuler({0.0f, 0.0f, degrees}));
    }

    // Takes one step so that turns set since the last picture are in the world, then draws between
    // BeginFrame, which clears to the background, and EndFrame. The pixels are read only after the
    // frame has ended.
    engine::PixelImage Draw() {
        host.Step(1);
        engine::Renderer2D renderer(device->Renderer());
        device->BeginFrame(engine::Color::FromBytes(kBackground.r, kBackground.g, kBackground.b));
        ui().Draw(renderer, kScreen, kScreen);
        device->EndFrame();
        return engine::ReadPixels(device->Renderer());
    }

    engine::Registry registry;
    engine::HeadlessHost host{registry};
    std::unique_ptr<engine::RenderDevice> device;
    // Owned by the world's objects; SetUp fills them in.
    engine::RectTransform* seat = nullptr;
    engine::RectTransform* picture = nullptr;
    engine::RectTransform* fill = nullptr;
};

TEST_F(RotatedDrawTest, TheHitGeometryOfANestedTurnedElementIsTheComposedTurn) {
    // Worked by hand: the seat's pivot at (240, 180) on screen, turned 90 degrees; the picture's pivot 50 units left
    // of the seat's centre line and 50 up, turned another 180, so it stands 40 wide and 80 tall.
    Turn(*seat, 90.0f);
    Turn(*picture, 180.0f);
    Vec2 corners[4];
    picture->GetWorldCorners(corners);
    // The anchor lies 50 left of the seat's centre line and the offset of 10 brings the pivot to
    // 40 left, 50 up. Turned by 90 degrees, up becomes left and left becomes down, so it lands at
    // (240 - 50, 180 + 40) = (190, 220). The picture, 270 degrees round in all, reaches 20 above
    // that point, 60 below and 20 to either side.
    const Vec2 expected[4] = {{170, 200}, {210, 200}, {210, 280}, {170, 280}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << "corner " << i;
    }
}

TEST_F(RotatedDrawTest, PicturesPanelsAndFillsTurnWithTheirParentsAboutTheirPivots) {
    struct Case {
        float seatDegrees;
        float pictureDegrees;
    };
    // All four quarter turns of the seat, with the picture straight and upside down. The last case
    // adds up to 120 degrees, the only one that leaves the picture's edges slanted on screen.
    const Case cases[] = {{0, 0}, {90, 0}, {180, 0}, {270, 0}, {0, 180}, {90, 180}, {180, 180}, {270, 180}, {90, 30}};
    for (const Case& c : cases) {
        Turn(*seat, c.seatDegrees);
        Turn(*picture, c.pictureDegrees);
        const engine::PixelImage image = Draw();
        ASSERT_FALSE(image.Empty());
        struct Sample {
            const char* what;
            const engine::RectTransform* rect;
            float u, v;
            Rgb expected;
        };
        // The picture is sampled at the middle of each quadrant, away from the seams where colours
        // may blend. The panel point is 20 units from the right edge, clear of the corner's radius
        // of 12. The rounded-off point is 1 unit from both edges, about 15.6 from the arc's centre
        // and so outside the arc.
        const Sample samples[] = {
            {"picture upper left", picture, 0.25f, 0.75f, kUpperLeft},
            {"picture upper right", picture, 0.75f, 0.75f, kUpperRight},
            {"picture lower left", picture, 0.25f, 0.25f, kLowerLeft},
            {"picture lower right", picture, 0.75f, 0.25f, kLowerRight},
            {"filled half", fill, 0.25f, 0.5f, kFill},
            {"empty half", fill, 0.75f, 0.5f, kPanel},
            {"panel", seat, 0.9f, 0.92f, kPanel},
            {"rounded-off panel corner", seat, 0.005f, 0.01f, kBackground},
        };
        for (const Sample& s : samples) {
            const Vec2 at = AtFraction(*s.rect, s.u, s.v);
            const Rgb seen = PixelAt(image, at);
            EXPECT_TRUE(Near(seen, s.expected))
                << s.what << " with the seat at " << c.seatDegrees << " and the picture at " << c.pictureDegrees
                << " degrees: pixel (" << at.x << ", " << at.y << ") is " << Describe(seen) << ", wanted "
                << Describe(s.expected);
        }
    }
}

TEST_F(RotatedDrawTest, TextInATurnedPanelTurnsWithIt) {
    // The picture has pure red and pure green quadrants, which the search for ink below would
    // count as text.
    picture->GetObject().SetActive(false);
    fill->GetObject().SetActive(false);
    engine::RectTransform& label = AddRect("Label", seat->GetObject(), {0.0f, 0.0f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // AddRect puts both anchors on one point; moving the upper one to the far corner makes the
    // label cover the whole panel, since its sizeDelta is zero.
    label.anchorMax = {1.0f, 1.0f};
    engine::Text* text = label.GetObject().AddComponent<engine::Text>();
    // Two colours tell the start of the line from its end, so a mirrored or wrongly turned line shows.
    text->text = "<color=#FF0000>MM</color><color=#00FF00>MM</color>";
    text->fontSize = 30;
    text->wrap = false;
    text->alignment = engine::TextAnchor::UpperLeft;

    for (const float degrees : {0.0f, 90.0f, 180.0f, 270.0f}) {
        Turn(*seat, degrees);
        const engine::PixelImage image = Draw();
        ASSERT_FALSE(image.Empty());
        // Start beyond any pixel on the opposite side, so the first ink pixel sets both ends.
        Vec2 low{1e9f, 1e9f};
        Vec2 high{-1e9f, -1e9f};
        Vec2 sums[2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
        int counts[2] = {0, 0};
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Vec2 at{static_cast<float>(x), static_cast<float>(y)};
                const Rgb p = PixelAt(image, at);
                // The panel's blue of 160 fails both tests, and no pixel can pass both, since one
                // needs red above 180 and the other below 80.
                const bool red = p.r > 180 && p.g < 80 && p.b < 100;
                const bool green = p.g > 180 && p.r < 80 && p.b < 100;
                if (red || green) {
                    low = glm::min(low, at);
                    high = glm::max(high, at);
                    sums[green ? 1 : 0] += at;
                    ++counts[green ? 1 : 0];
                }
            }
        }
        // Besides proving that both halves were drawn, this keeps the divisions by these counts
        // below from dividing by zero.
        ASSERT_GT(counts[0], 50) << degrees << " degrees";
        ASSERT_GT(counts[1], 50) << degrees << " degrees";
        const Vec2 extent = high - low;
        const bool sideways = degrees == 90.0f || degrees == 270.0f;
        // A line of text is much longer than tall; turned a quarter, it stands upright on screen.
        EXPECT_EQ(sideways, extent.y > extent.x) << degrees << " degrees: ink spans " << extent.x << " x " << extent.y;
        Vec2 corners[4];
        label.GetWorldCorners(corners);
        // The average position of the red letters, which come first in the text; the green ones
        // give the end.
        const Vec2 start = sums[0] / static_cast<float>(counts[0]);
        const Vec2 end = sums[1] / static_cast<float>(counts[1]);
        // The line reads along the panel's own turned x axis.
        const Vec2 reading = glm::normalize(end - start);
        const Vec2 panelX = glm::normalize(corners[3] - corners[0]);
        // 0.95 allows about 18 degrees between the two directions. A line running backwards would
        // give about -1.
        EXPECT_GT(glm::dot(reading, panelX), 0.95f)
            << degrees << " degrees: the line runs (" << reading.x << ", " << reading.y << ")";
        // Aligned to the upper left, the ink sits nearer the panel's turned upper-left corner than any other.
        const Vec2 centroid = (sums[0] + sums[1]) / static_cast<float>(counts[0] + counts[1]);
        for (int i = 0; i < 4; ++i) {
            if (i != 1) {
                EXPECT_LT(glm::distance(centroid, corners[1]), glm::distance(centroid, corners[i]))
                    << degrees << " degrees, corner " << i;
            }
        }
        // Nothing of it spills out of the panel.
        const engine::Rect bounds = seat->ScreenBounds();
        EXPECT_GE(low.x, bounds.x - 1.0f) << degrees << " degrees";
        EXPECT_GE(low.y, bounds.y - 1.0f) << degrees << " degrees";
        EXPECT_LE(high.x, bounds.x + bounds.w + 1.0f) << degrees << " degrees";
        EXPECT_LE(high.y, bounds.y + bounds.h + 1.0f) << degrees << " degrees";
    }
}

} // namespace
