/*
 * Injects pointer presses, moves and releases into a small UI scene and checks which elements hear
 * which hooks. Recorder components on the background and the two buttons append what they hear to
 * one shared list. The parameterised test plays tables of steps, one frame per step, and compares
 * the list after each; the tests after it look at rules that need changes to the scene in between.
 * The list has to be cleared before each part that is checked, as nothing else empties it.
 */
#include "engine/host/headless_host.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer_event_data.h"
#include "engine/input/register_input.h"
#include "engine/scene/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One list serves all recorders, so it keeps the order of events between different objects as
// well.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Writes every pointer hook it gets as "Object:hook" (drags once per run of drags, to keep tables short).
class PointerRecorder : public engine::Component {
public:
    void OnPointerEnter(const engine::PointerEventData& e) override { Add("enter", e); }
    void OnPointerExit(const engine::PointerEventData& e) override { Add("exit", e); }
    void OnPointerDown(const engine::PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(const engine::PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(const engine::PointerEventData& e) override { Add("click", e); }
    void OnDrag(const engine::PointerEventData& e) override {
        const std::string entry = Label("drag", e);
        // Compares with the last entry only, so a drag that follows any other event is written
        // again.
        if (Events().empty() || Events().back() != entry) {
            Events().push_back(entry);
        }
    }

private:
    std::string Label(const char* hook, const engine::PointerEventData& e) const {
        // Touch numbers above 0 are added, as in "A:down#2". Pointer 0 and the mouse, which is -1,
        // are written without a number.
        return GetObject().name + ":" + hook + (e.pointerId > 0 ? "#" + std::to_string(e.pointerId) : "");
    }
    void Add(const char* hook, const engine::PointerEventData& e) { Events().push_back(Label(hook, e)); }
};

// Two buttons side by side near the bottom of a 1920 x 1080 canvas, A with a label child, over a full-screen
// background that is not a button.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image"}, {"type": "Recorder"}]},
    {"name": "A", "rect": {"anchoredPosition": [-300, -300], "sizeDelta": [200, 200]},
     "components": [{"type": "Image"}, {"type": "Button"}, {"type": "Recorder"}],
     "children": [{"name": "Label", "rect": {"sizeDelta": [100, 40]}, "components": [{"type": "Text"}]}]},
    {"name": "B", "rect": {"anchoredPosition": [300, -300], "sizeDelta": [200, 200]},
     "components": [{"type": "Image"}, {"type": "Button"}, {"type": "Recorder"}]}
  ]}
]})";

// Screen points (y down): the centres of A and B, a point on the background, and one far outside both.
constexpr float kAx = 660, kAy = 840, kBx = 1260, kBy = 840, kFarX = 960, kFarY = 200;

// One injected input and everything the following frame must deliver for it. An empty list is a
// real expectation: no recorder may hear anything in that step.
struct Step {
    enum Op { Down, Move, Up } op;
    int pointer;
    // Screen position with y down, while the scene's anchored positions count from the canvas
    // centre with y up. A at (-300, -300) from the centre (960, 540) is therefore at (960 - 300,
    // 540 + 300) = (660, 840). With a size of 200 it covers x from 560 to 760 and y from 740 to
    // 940.
    float x;
    float y;
    std::vector<std::string> expected; // events of this step, in order
};

struct Sequence {
    // Becomes the test's name, so it has to be unique in the table and made of characters that
    // googletest accepts in names.
    const char* name;
    std::vector<Step> steps;
};

class EventSystemTest : public testing::TestWithParam<Sequence> {
protected:
    void SetUp() override {
        Events().clear();
        engine::RegisterUi(registry);
        engine::RegisterInput(registry);
        registry.Component<PointerRecorder>("Recorder");
        host = std::make_unique<engine::HeadlessHost>(registry);
        // A fatal failure here keeps the test body from running, so the tests can use the named
        // objects without checking for null.
        ASSERT_TRUE(host->LoadSceneJson(kScene)) << log.Errors();
        host->Step(1);
    }
    engine::InputSystem& Input() { return host->GetWorld().GetSystem<engine::InputSystem>(); }
    // Injects one input and then runs one frame, in which the events are delivered.
    void Run(const Step& step) {
        switch (step.op) {
        case Step::Down:
            Input().InjectPointerDown(step.pointer, step.x, step.y);
            break;
        case Step::Move:
            Input().InjectPointerMove(step.pointer, step.x, step.y);
            break;
        case Step::Up:
            Input().InjectPointerUp(step.pointer, step.x, step.y);
            break;
        }
        host->Step(1);
    }

    engine::Registry registry;
    engine::LogCapture log;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_P(EventSystemTest, EachStepDeliversTheExpectedEvents) {
    const Sequence& sequence = GetParam();
    for (size_t i = 0; i < sequence.steps.size(); ++i) {
        // Drops the events of the previous step, so each comparison covers one frame only.
        Events().clear();
        Run(sequence.steps[i]);
        EXPECT_EQ(Events(), sequence.steps[i].expected) << sequence.name << ", step " << i;
    }
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

using S = Step;
// Traces of the main rules. A spans x 560 to 760, so kAx + 150 is 810 and off the button, while
// kAx + 60 is still on it. A move of 5 is too short to be a drag. A press binds its element: drags
// and the release go there wherever the pointer is, but a click needs the release to be over the
// pressed button. Within a frame exit comes before enter, and both before drag. A lifted finger
// also leaves its element, whereas the mouse stays on it until it moves away.
INSTANTIATE_TEST_SUITE_P(
    Sequences, EventSystemTest,
    testing::Values(
        Sequence{
            "TapOnButton",
            {S{S::Down, 0, kAx, kAy, {"A:enter", "A:down"}}, S{S::Up, 0, kAx, kAy, {"A:up", "A:click", "A:exit"}}}},
        Sequence{"TapOnLabelGoesToItsButton",
                 {S{S::Down, 0, kAx + 10, kAy, {"A:enter", "A:down"}},
                  S{S::Up, 0, kAx + 10, kAy, {"A:up", "A:click", "A:exit"}}}},
        Sequence{"SlideAcrossEntersWithoutPress",
                 {S{S::Down, 0, kFarX, kFarY, {"Background:enter", "Background:down"}},
                  S{S::Move, 0, kAx, kAy, {"Background:exit", "A:enter", "Background:drag"}},
                  S{S::Move, 0, kBx, kBy, {"A:exit", "B:enter", "Background:drag"}},
                  S{S::Up, 0, kBx, kBy, {"Background:up", "B:exit"}}}},
        Sequence{"SlideOffAndLiftOutside",
                 {S{S::Down, 0, kAx, kAy, {"A:enter", "A:down"}},
                  S{S::Move, 0, kAx + 150, kAy, {"A:exit", "Background:enter", "A:drag"}},
                  S{S::Up, 0, kAx + 150, kAy, {"A:up", "Background:exit"}}}},
        Sequence{"DragsStayWithThePressedElement",
                 {S{S::Down, 0, kAx, kAy, {"A:enter", "A:down"}},
                  S{S::Move, 0, kAx + 5, kAy, {}}, // below the drag threshold
                  S{S::Move, 0, kAx + 60, kAy, {"A:drag"}}, S{S::Move, 0, kBx, kBy, {"A:exit", "B:enter", "A:drag"}},
                  S{S::Move, 0, kBx, kBy - 30, {"A:drag"}}, S{S::Up, 0, kBx, kBy - 30, {"A:up", "B:exit"}}}},
        Sequence{"SlideBackOntoThePressedButtonStillClicks",
                 {S{S::Down, 0, kAx, kAy, {"A:enter", "A:down"}},
                  S{S::Move, 0, kFarX, kFarY, {"A:exit", "Background:enter", "A:drag"}},
                  S{S::Move, 0, kAx, kAy, {"Background:exit", "A:enter", "A:drag"}},
                  S{S::Up, 0, kAx, kAy, {"A:up", "A:click", "A:exit"}}}},
        Sequence{"TwoFingersOnTwoButtons",
                 {S{S::Down, 1, kAx, kAy, {"A:enter#1", "A:down#1"}},
                  S{S::Down, 2, kBx, kBy, {"B:enter#2", "B:down#2"}}, S{S::Move, 2, kBx + 20, kBy, {"B:drag#2"}},
                  S{S::Up, 1, kAx, kAy, {"A:up#1", "A:click#1", "A:exit#1"}},
                  S{S::Up, 2, kBx + 20, kBy, {"B:up#2", "B:click#2", "B:exit#2"}}}},
        Sequence{"TwoFingersOnOneButton",
                 {S{S::Down, 1, kAx, kAy, {"A:enter#1", "A:down#1"}},
                  S{S::Down, 2, kAx + 40, kAy, {"A:enter#2", "A:down#2"}},
                  S{S::Up, 2, kAx + 40, kAy, {"A:up#2", "A:click#2", "A:exit#2"}},
                  S{S::Up, 1, kAx, kAy, {"A:up#1", "A:click#1", "A:exit#1"}}}},
        Sequence{"MouseHoversAndStaysAfterRelease",
                 {S{S::Move, -1, kAx, kAy, {"A:enter"}}, S{S::Down, -1, kAx, kAy, {"A:down"}},
                  S{S::Up, -1, kAx, kAy, {"A:up", "A:click"}}, S{S::Move, -1, kBx, kBy, {"A:exit", "B:enter"}}}}),
    [](const testing::TestParamInfo<Sequence>& param) { return std::string(param.param.name); });

// Reuses the set-up under a suite name of its own. These tests run without a parameter, so they
// must not call GetParam.
class EventSystemRulesTest : public EventSystemTest {};

TEST_F(EventSystemRulesTest, ClickListenersNeedAnInteractableButtonAndGroups) {
    engine::World& world = host->GetWorld();
    auto* a = world.FindByName("A")->GetComponent<engine::Button>();
    int clicks = 0;
    a->onClick.AddListener([&clicks] { ++clicks; });
    // Both inputs are injected before any frame runs, so press and release reach the system in the
    // same frame.
    auto tap = [this](float x, float y) {
        Input().InjectPointerDown(0, x, y);
        Input().InjectPointerUp(0, x, y);
        host->Step(2);
    };
    tap(kAx, kAy);
    EXPECT_EQ(clicks, 1) << "a press and release within one frame is a click";
    a->interactable = false;
    Events().clear();
    tap(kAx, kAy);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click", "A:exit"}))
        << "other components still hear the pointer and test the flag themselves";
    EXPECT_EQ(a->CurrentState(), engine::SelectionState::Disabled);

    a->interactable = true;
    // The group is placed on the canvas, so it covers both buttons and the background.
    auto* group = world.FindByName("Canvas")->AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    tap(kAx, kAy);
    EXPECT_EQ(clicks, 1) << "a non-interactable group above locks the button";
    group->interactable = true;
    group->blocksRaycasts = false;
    Events().clear();
    tap(kAx, kAy);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Events().empty()) << "nothing below a group that lets pointers through is hit";
    // Even the full-screen background is no longer hit, so the ray finds nothing at all.
    EXPECT_EQ(world.GetSystem<engine::UiSystem>().Raycast({kAx, kAy}), nullptr);
}

TEST_F(EventSystemRulesTest, InactiveAndLaterSiblingsDecideTheTopElement) {
    engine::World& world = host->GetWorld();
    engine::UiSystem& ui = world.GetSystem<engine::UiSystem>();
    engine::Object* a = world.FindByName("A");
    engine::Object* background = world.FindByName("Background");
    // The label is 100 wide around A's centre and ends at x = 710. The point at 740 is thus on A
    // but beside its label, whereas the centre hits the label.
    EXPECT_EQ(ui.Raycast({kAx + 80, kAy}), a);
    EXPECT_EQ(ui.Raycast({kAx, kAy}), world.FindByName("Label")) << "a child is drawn over its parent";
    a->SetActive(false);
    EXPECT_EQ(ui.Raycast({kAx + 80, kAy}), background);
    a->SetActive(true);
    // The background fills the screen, so once it is the last sibling it hides A everywhere.
    background->GetTransform().SetAsLastSibling();
    EXPECT_EQ(ui.Raycast({kAx + 80, kAy}), background) << "the last sibling is on top";
}

TEST_F(EventSystemRulesTest, ElementAppearingUnderAHeldFingerIsEntered) {
    engine::Object* b = host->GetWorld().FindByName("B");
    b->SetActive(false);
    Input().InjectPointerDown(0, kBx, kBy);
    host->Step(1);
    Events().clear();
    b->SetActive(true);
    // No input is injected for this frame: what lies under a held finger is worked out again
    // although the finger has not moved. B gets an enter but no down, because the press began on
    // the background.
    host->Step(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Background:exit", "B:enter"}));
}

TEST_F(EventSystemRulesTest, DragOfAScrollViewTakesThePressFromTheButtonInside) {
    engine::World& world = host->GetWorld();
    Events().clear();
    // The canvas becomes a scroll view whose content is the background.
    auto* scroll = world.FindByName("Canvas")->AddComponent<engine::ScrollRect>();
    (void)scroll;
    Input().InjectPointerDown(0, kAx, kAy);
    host->Step(1);
    // Moves 50 up to y = 790, which is still on A. The missing click is therefore due to the
    // scroll view taking the drag, not to a release outside the button.
    Input().InjectPointerMove(0, kAx, kAy - 50);
    host->Step(1);
    Input().InjectPointerUp(0, kAx, kAy - 50);
    host->Step(1);
    // Events are gathered over all three frames. No "A:drag" appears, since the drag no longer
    // belongs to the button, and the exit comes when the finger lifts.
    EXPECT_EQ(Events(), (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:exit"}))
        << "the button gets its up when the drag starts and no click";
}

} // namespace
