/*
 * Drives a slider, a scroll view and a text field through a headless host, with injected pointer,
 * key and text input in place of a real device. Every test starts from a freshly loaded copy of
 * the same scene, injects events, steps frames and reads the components back. Input takes effect
 * during a step, so a check on its result has to come after one.
 */
#include "engine/host/headless_host.h"
#include "engine/input/input_system.h"
#include "engine/scene/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

#include <gtest/gtest.h>

namespace {

// A 1920 x 1080 canvas at scale 1: a bar along the top, a scroll view with a 1000-unit list, a text field.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "rect": {"anchoredPosition": [0, 400], "sizeDelta": [1000, 40]},
     "components": [{"type": "Image"}, {"type": "Slider", "value": 7, "maxValue": 10, "wholeNumbers": true,
                                         "fillRect": "Canvas/Bar/Fill"}],
     "children": [{"name": "Fill", "rect": {"sizeDelta": [0, 0]}, "components": [{"type": "Image"}]}]},
    {"name": "View", "rect": {"sizeDelta": [400, 300]},
     "components": [{"type": "Image"}, {"type": "RectMask2D"},
                    {"type": "ScrollRect", "content": "Canvas/View/Content", "horizontal": false}],
     "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                               "sizeDelta": [0, 1000]},
                   "components": [{"type": "Image"}]}]},
    {"name": "Field", "rect": {"anchoredPosition": [0, -400], "sizeDelta": [400, 60]},
     "components": [{"type": "Image"},
                    {"type": "InputField", "text": "Bob", "textComponent": "Canvas/Field/Shown",
                     "placeholder": "Canvas/Field/Hint", "characterLimit": 5}],
     "children": [{"name": "Shown", "rect": {"sizeDelta": [380, 50]}, "components": [{"type": "Text"}]},
                  {"name": "Hint", "rect": {"sizeDelta": [380, 50]}, "components": [{"type": "Text", "text": "name"}]}]}
  ]}
]})";

class WidgetsTest : public testing::Test {
protected:
    // The types must be registered before the load, since the scene text names them. A fatal
    // failure here makes GoogleTest skip the test body, so the tests can count on the scene.
    void SetUp() override {
        engine::RegisterUi(registry);
        ASSERT_TRUE(host.LoadSceneJson(kScene)) << log.Errors();
        host.Step(1);
    }
    // Use only names from kScene whose object carries a T, because both lookups are dereferenced
    // directly.
    template <typename T> T& Get(const char* name) { return *host.GetWorld().FindByName(name)->GetComponent<T>(); }
    engine::InputSystem& Input() { return host.GetWorld().GetSystem<engine::InputSystem>(); }
    // Press and release arrive in the same frame. Coordinates are screen pixels with y growing
    // downwards, so Field, 400 units below the centre, is hit at 540 + 400 = 940.
    void Tap(float x, float y) {
        Input().InjectPointerDown(0, x, y);
        Input().InjectPointerUp(0, x, y);
        host.Step(1);
    }

    engine::Registry registry;
    engine::LogCapture log;
    engine::HeadlessHost host{registry};
};

TEST_F(WidgetsTest, SliderKeepsItsValueInRangeAndStretchesItsFill) {
    auto& slider = Get<engine::Slider>("Bar");
    // The scene text gives value before maxValue, so clamping 7 against a range that is not loaded
    // yet would show up here.
    EXPECT_EQ(slider.Value(), 7.0f) << "range and value may come in any order";
    int changes = 0;
    slider.onValueChanged.AddListener([&changes] { ++changes; });
    // 7 + 5 = 12 is cut to 10 and counts as the one change; the next call asks for 11, is cut to
    // 10 again and must not notify.
    slider.SetValue(slider.Value() + 5);
    EXPECT_EQ(slider.Value(), 10.0f);
    slider.SetValue(slider.Value() + 1);
    EXPECT_EQ(changes, 1) << "a full bar stays full without a change";
    // The fill shows the value as a share of the range through its right anchor: 10 / 20 = 0.5.
    slider.SetMaxValue(20);
    EXPECT_FLOAT_EQ(Get<engine::RectTransform>("Fill").anchorMax.x, 0.5f);
    slider.SetMaxValue(4);
    EXPECT_EQ(slider.Value(), 4.0f);
    slider.SetMaxValue(10);

    // A press at three tenths of the bar (screen x 460..1460, y around 140).
    Input().InjectPointerDown(0, 460 + 310, 140);
    // 310 of 1000 units along a range of 10 gives 3.1, which becomes 3.
    host.Step(1);
    EXPECT_EQ(slider.Value(), 3.0f) << "pointer values are rounded for whole numbers";
    Input().InjectPointerMove(0, 2000, 300);
    host.Step(1);
    EXPECT_EQ(slider.Value(), 10.0f) << "dragging past the end holds the maximum";
    Input().InjectPointerUp(0, 2000, 300);
    slider.interactable = false;
    host.Step(1);
    // On an unlocked slider this tap would give 100 / 1000 x 10 = 1, so a value still at 10 shows
    // that it was ignored.
    Tap(460 + 100, 140);
    EXPECT_EQ(slider.Value(), 10.0f) << "a locked slider ignores pointers";
}

TEST_F(WidgetsTest, ScrollViewDragsClampsAndGlides) {
    auto& scroll = Get<engine::ScrollRect>("View");
    auto& content = Get<engine::RectTransform>("Content");
    // Content hangs from the top edge of the view, so anchoredPosition.y is the distance scrolled:
    // 0 at the top, 1000 - 300 = 700 at the end. The normalized position runs the other way, from
    // 1 down to 0.
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-4) << "the list starts at its top";

    // Flick upwards by 200 pixels over four frames and let go.
    Input().InjectPointerDown(0, 960, 600);
    host.Step(1);
    // Stepping after each move spreads the drag over frames, which gives the release a speed to
    // glide with.
    for (int i = 1; i <= 4; ++i) {
        Input().InjectPointerMove(0, 960, 600.0f - 50.0f * static_cast<float>(i));
        host.Step(1);
    }
    EXPECT_NEAR(content.anchoredPosition.y, 200, 1e-3) << "the content follows the finger";
    Input().InjectPointerUp(0, 960, 400);
    host.Step(1);
    const float released = content.anchoredPosition.y;
    EXPECT_GT(released, 200.0f) << "inertia carries it on";
    host.StepSeconds(3);
    EXPECT_GT(content.anchoredPosition.y, released);
    EXPECT_LE(content.anchoredPosition.y, 700.0f + 1e-3f) << "never beyond the end of the content";
    EXPECT_EQ(scroll.Velocity(), engine::Vec2(0, 0)) << "the glide dies down";

    // Dragging hard downwards stops at the top.
    Input().InjectPointerDown(0, 960, 400);
    host.Step(1);
    // 1100 pixels downwards is more than the 700 the list can have scrolled, so the content has to
    // be held at 0.
    Input().InjectPointerMove(0, 960, 1500);
    host.Step(1);
    Input().InjectPointerUp(0, 960, 1500);
    host.Step(1);
    EXPECT_NEAR(content.anchoredPosition.y, 0, 1e-3);

    // The setter moves the content at once, so no step is needed before reading. Position 0.5
    // means (1 - 0.5) x 700 = 350.
    scroll.SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content.anchoredPosition.y, 700, 1e-3);
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.5f, 1e-4);
    EXPECT_NEAR(content.anchoredPosition.y, 350, 1e-3);
}

TEST_F(WidgetsTest, TextFieldSelectsAllOnFocusAndEditsByCharacter) {
    auto& field = Get<engine::InputField>("Field");
    auto& hint = Get<engine::Text>("Hint");
    int ended = 0;
    field.onEndEdit.AddListener([&ended] { ++ended; });
    EXPECT_FALSE(hint.Enabled()) << "the placeholder hides while there is text";

    Tap(960, 940);
    ASSERT_TRUE(field.IsFocused());
    EXPECT_TRUE(field.AllSelected());
    Input().InjectText("Zoë");
    host.Step(1);
    EXPECT_EQ(field.text, "Zoë") << "typing replaces the selection";
    EXPECT_EQ(Get<engine::Text>("Shown").text, "Zoë");
    // In UTF-8 the last letter takes two bytes, so removing a single byte would leave broken text.
    Input().InjectKeyDown(engine::Key::Backspace);
    Input().InjectKeyUp(engine::Key::Backspace);
    host.Step(1);
    EXPECT_EQ(field.text, "Zo") << "backspace removes a whole character";
    // Two characters are there and the limit is 5, so 1, 2 and 3 fit and the 4 is dropped.
    Input().InjectText("1234");
    host.Step(1);
    EXPECT_EQ(field.text, "Zo123") << "the character limit holds";
    Input().InjectKeyDown(engine::Key::Home);
    Input().InjectText("x");
    host.Step(1);
    EXPECT_EQ(field.text, "Zo123");
    field.SelectAll();
    Input().InjectKeyDown(engine::Key::Delete);
    host.Step(1);
    EXPECT_EQ(field.text, "");
    host.Step(1);
    EXPECT_TRUE(hint.Enabled());
    EXPECT_EQ(ended, 0);

    Tap(100, 100); // elsewhere
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, 1);
    Tap(960, 940);
    // Text and Return arrive in the same frame, and the text must still be taken before the field
    // loses focus.
    Input().InjectText("Al");
    Input().InjectKeyDown(engine::Key::Return);
    host.Step(1);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(field.text, "Al");
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

} // namespace
