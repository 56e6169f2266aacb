#include "engine/host/headless_host.h"
#include "engine/input/input_system.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer2d.h"
#include "engine/render/screen_capture.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/registry.h"
#include "engine/ui/input_field.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// A menu-like screen at the 1920 x 1080 reference: a rounded panel, a picture, colour-tagged text, a button and a
// disabled one, a half-full slider, a radial timer, a clipped scroll list and a focused text field.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.5}],
   "children": [
    {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-80, -80]},
     "components": [{"type": "Image", "color": "#23304A", "cornerRadius": 48}]},
    {"name": "Title", "rect": {"anchoredPosition": [0, 430], "sizeDelta": [1600, 120]},
     "components": [{"type": "Text", "fontSize": 80, "bold": true, "alignment": "MiddleCenter",
                     "text": "<color=#FF0000>Player 1</color> has won with <color=green>20</color>!"}]},
    {"name": "Picture", "rect": {"anchoredPosition": [-700, 200], "sizeDelta": [240, 240]},
     "components": [{"type": "Image", "sprite": "sprites/circle.svg", "color": "#FFD23F", "preserveAspect": true}]},
    {"name": "Play", "rect": {"anchoredPosition": [-300, 200], "sizeDelta": [420, 140]},
     "components": [{"type": "Image", "color": "#3FA34D", "cornerRadius": 36}, {"type": "Button"}],
     "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   "components": [{"type": "Text", "text": "Play", "fontSize": 64, "alignment": "MiddleCenter"}]}]},
    {"name": "Locked", "rect": {"anchoredPosition": [200, 200], "sizeDelta": [420, 140]},
     "components": [{"type": "Image", "color": "#3FA34D", "cornerRadius": 36},
                    {"type": "Button", "interactable": false}],
     "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   "components": [{"type": "Text", "text": "Locked", "fontSize": 64, "alignment": "MiddleCenter"}]}]},
    {"name": "Timer", "rect": {"anchoredPosition": [650, 200], "sizeDelta": [200, 200]},
     "components": [{"type": "Image", "color": "#FF8C42", "imageType": "Filled", "fillMethod": "Radial360",
                     "fillAmount": 0.75, "fillOrigin": 2}]},
    {"name": "Bar", "rect": {"anchoredPosition": [-300, -20], "sizeDelta": [1000, 50]},
     "components": [{"type": "Image", "color": "#11182A", "cornerRadius": 25},
                    {"type": "Slider", "maxValue": 10, "value": 5, "fillRect": "Canvas/Bar/Fill"}],
     "children": [{"name": "Fill", "rect": {"sizeDelta": [0, 0]},
                   "components": [{"type": "Image", "color": "#4EA8DE", "cornerRadius": 25}]}]},
    {"name": "List", "rect": {"anchoredPosition": [600, -200], "sizeDelta": [500, 360]},
     "components": [{"type": "Image", "color": "#11182A"}, {"type": "RectMask2D"},
                    {"type": "ScrollRect", "content": "Canvas/List/Content", "horizontal": false}],
     "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                               "sizeDelta": [0, 0], "anchoredPosition": [0, 60]},
                   "components": [{"type": "VerticalLayoutGroup", "padding": [20, 20, 20, 20], "spacing": 16,
                                   "childControlWidth": true, "childForceExpandHeight": false},
                                  {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
                   "children": [
                     {"name": "Row1", "rect": {"sizeDelta": [0, 100]},
                      "components": [{"type": "Image", "color": "#E94F64", "cornerRadius": 20}]},
                     {"name": "Row2", "rect": {"sizeDelta": [0, 100]},
                      "components": [{"type": "Image", "color": "#F2C14E", "cornerRadius": 20}]},
                     {"name": "Row3", "rect": {"sizeDelta": [0, 100]},
                      "components": [{"type": "Image", "color": "#5FAD56", "cornerRadius": 20}]},
                     {"name": "Row4", "rect": {"sizeDelta": [0, 100]},
                      "components": [{"type": "Image", "color": "#4D9DE0", "cornerRadius": 20}]}]}]},
    {"name": "Field", "rect": {"anchoredPosition": [-300, -250], "sizeDelta": [800, 100]},
     "components": [{"type": "Image", "color": "#FFFFFF", "cornerRadius": 16},
                    {"type": "InputField", "text": "Fred", "textComponent": "Canvas/Field/Shown"}],
     "children": [{"name": "Shown", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, 0]},
                   "components": [{"type": "Text", "fontSize": 56, "color": "#202020",
                                   "alignment": "MiddleLeft"}]}]}
  ]}
]})";

struct Rgba {
    int r, g, b;
};

Rgba PixelAt(const engine::PixelImage& image, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// Counts pixels in a box whose colour is close to the given one.
int CountNear(const engine::PixelImage& image, engine::PixelRect box, Rgba colour, int tolerance = 40) {
    int count = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const Rgba p = PixelAt(image, x, y);
            if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                std::abs(p.b - colour.b) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

// A UI scene loaded in a headless host and drawn by its UI system on a headless device of its own.
class UiOnDevice {
public:
    UiOnDevice(const std::string& scene, int width, int height)
        : host_(Registered(registry_)), width_(width), height_(height) {
        loaded_ = host_.LoadSceneJson(scene);
        device_ = engine::RenderDevice::CreateHeadless(width, height);
        if (device_ != nullptr) {
            Ui().SetDevice(device_.get());
            Ui().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
            renderer_ = std::make_unique<engine::Renderer2D>(device_->Renderer());
        }
    }
    ~UiOnDevice() { Ui().SetDevice(nullptr); }
    UiOnDevice(const UiOnDevice&) = delete;
    UiOnDevice& operator=(const UiOnDevice&) = delete;

    /// False (after the log's errors) when the scene did not load or no device could be made.
    bool Ready() const { return loaded_ && device_ != nullptr; }
    const engine::LogCapture& Log() const { return log_; }
    engine::HeadlessHost& Host() { return host_; }
    engine::World& World() { return host_.GetWorld(); }
    engine::UiSystem& Ui() { return host_.GetWorld().GetSystem<engine::UiSystem>(); }
    engine::RenderDevice& Device() { return *device_; }
    engine::Renderer2D& Renderer() { return *renderer_; }

    /// Draws the UI alone over clearColor.
    void Draw(const engine::Color& clearColor = engine::Color::Black()) {
        device_->BeginFrame(clearColor);
        Ui().Draw(*renderer_, width_, height_);
        device_->EndFrame();
    }

private:
    static engine::Registry& Registered(engine::Registry& registry) {
        engine::RegisterUi(registry);
        return registry;
    }

    engine::Registry registry_;
    engine::LogCapture log_; // before the host, so that it hears the host to the end
    engine::HeadlessHost host_;
    std::unique_ptr<engine::RenderDevice> device_;
    std::unique_ptr<engine::Renderer2D> renderer_;
    int width_;
    int height_;
    bool loaded_ = false;
};

TEST(UiDrawTest, AMenuScreenDrawsRoundedReadableAndScaled) {
    // A 1280 x 720 window: two thirds of the reference on both axes.
    UiOnDevice screen(kScene, 1280, 720);
    ASSERT_TRUE(screen.Ready()) << screen.Log().Errors();
    screen.Host().Step(1);
    // Focus the field with a tap on it so the whole text shows selected.
    auto& input = screen.World().GetSystem<engine::InputSystem>();
    input.InjectPointerDown(0, 440, 527);
    input.InjectPointerUp(0, 440, 527);
    screen.Host().Step(1);
    EXPECT_TRUE(screen.World().FindByName("Field")->GetComponent<engine::InputField>()->IsFocused());

    screen.Draw(engine::Color::FromBytes(10, 12, 20));
    const engine::PixelImage image = engine::ReadPixels(screen.Device().Renderer());
    ASSERT_FALSE(image.Empty());
    const std::string path = (std::filesystem::temp_directory_path() / "party_ui_toolkit.png").string();
    EXPECT_TRUE(engine::SavePng(image, path));
    EXPECT_EQ(screen.Log().ErrorCount(), 0u) << screen.Log().Errors();

    // Rounded panel: its corner pixel shows the clear colour, a bit further in the panel colour.
    EXPECT_LT(PixelAt(image, 28, 28).b, 30);
    EXPECT_NEAR(PixelAt(image, 100, 100).b, 0x4A, 6);
    // Colour tags: red and green glyphs in the title band (y 33..113 on screen).
    EXPECT_GT(CountNear(image, {100, 40, 1080, 70}, {255, 0, 0}), 50);
    EXPECT_GT(CountNear(image, {100, 40, 1080, 70}, {0, 128, 0}, 50), 20);
    // The slider is half full: its fill colour at a quarter of the bar, not at three quarters.
    EXPECT_GT(CountNear(image, {260, 365, 20, 10}, {0x4E, 0xA8, 0xDE}), 100);
    EXPECT_EQ(CountNear(image, {600, 365, 20, 10}, {0x4E, 0xA8, 0xDE}), 0);
    // The disabled button is visibly dimmer than the active one.
    EXPECT_LT(PixelAt(image, 640 + 133 - 120, 227 - 20).g, PixelAt(image, 440 - 120, 227 - 20).g - 40);
    // The scroll list is clipped to its viewport: nothing of its rows shows below it.
    EXPECT_EQ(CountNear(image, {900, 620, 120, 40}, {0x4D, 0x9D, 0xE0}), 0);
    EXPECT_GT(CountNear(image, {860, 420, 200, 60}, {0xF2, 0xC1, 0x4E}), 100);
    // The radial timer (centre 1073, 227) fills clockwise from the top and leaves its upper-left quarter empty.
    EXPECT_EQ(CountNear(image, {1020, 175, 20, 20}, {0xFF, 0x8C, 0x42}), 0);
    EXPECT_GT(CountNear(image, {1090, 175, 20, 20}, {0xFF, 0x8C, 0x42}), 300);
}

} // namespace

namespace {

// A masked list of rows, only the first few of which fit its view.
std::string MaskedList(int rows) {
    std::string children;
    for (int i = 0; i < rows; ++i) {
        children += std::string(i > 0 ? "," : "") + R"({"name": "Row", "rect": {"sizeDelta": [0, 100]},
            "components": [{"type": "Image", "color": "#E94F64", "cornerRadius": 20}]})";
    }
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "List", "rect": {"sizeDelta": [500, 360]}, "components": [{"type": "RectMask2D"}],
       "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                 "sizeDelta": [0, 0]},
         "components": [{"type": "VerticalLayoutGroup", "spacing": 16, "childControlWidth": true,
                         "childForceExpandHeight": false},
                        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
         "children": [)" +
           children + "]}]}]}]}";
}

// What lies far outside a mask is not sent at all: a long list costs what its visible rows cost.
TEST(UiDrawTest, RowsFarOutsideAMaskAreNotSent) {
    auto trianglesFor = [](int rows) {
        UiOnDevice list(MaskedList(rows), 640, 360);
        EXPECT_TRUE(list.Ready()) << list.Log().Errors();
        list.Host().Step(1);
        list.Draw();
        return list.Renderer().Stats().triangles;
    };
    const int few = trianglesFor(8);
    EXPECT_GT(few, 0);
    EXPECT_EQ(trianglesFor(60), few);
}

// A card growing into place (its scale moving from 0.85 to 1 over twenty frames) sets its label a few times, not
// at every size it passes, and once the scale rests the label is set at exactly that scale again.
TEST(UiDrawTest, TextUnderAMovingScaleIsSetAFewTimesAndExactlyAtRest) {
    constexpr const char* kCard = R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.5}],
       "children": [
        {"name": "Card", "rect": {"sizeDelta": [800, 200]},
         "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                       "components": [{"type": "Text", "text": "What's new", "bestFit": true, "maxSize": 90,
                                       "alignment": "MiddleCenter"}]}]},
        {"name": "Still", "rect": {"anchoredPosition": [0, 300], "sizeDelta": [800, 200]},
         "components": [{"type": "Text", "text": "What's new", "bestFit": true, "maxSize": 90,
                         "alignment": "MiddleCenter"}]}]}
    ]})";
    UiOnDevice screen(kCard, 640, 360);
    ASSERT_TRUE(screen.Ready()) << screen.Log().Errors();
    engine::Object* still = screen.World().FindByName("Still");
    engine::Transform& card = screen.World().FindByName("Card")->GetTransform();
    auto frame = [&](float scale) {
        card.SetLocalScale({scale, scale, 1.0f});
        screen.Host().Step(1);
        screen.Draw();
    };
    still->SetActive(false);
    engine::TextRenderer* text = screen.Ui().TextFor("");
    ASSERT_NE(text, nullptr);
    for (int i = 0; i <= 20; ++i) {
        frame(0.85f + 0.15f * static_cast<float>(i) / 20.0f);
    }
    EXPECT_LE(text->CachedCount(), 4u);
    frame(1.0f);
    frame(1.0f);
    // The same label never scaled is set exactly as the card's label at rest: no new text is set for it.
    const size_t atRest = text->CachedCount();
    still->SetActive(true);
    frame(1.0f);
    EXPECT_EQ(text->CachedCount(), atRest);
}

} // namespace
