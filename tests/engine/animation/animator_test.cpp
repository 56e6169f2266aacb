/*
 * Drives an Animator through a small panel controller and checks the poses it writes to the
 * transform, canvas group and child text. Parameters set by the tests fire transitions on the next
 * advance, states play clips and run behaviours on entry, and clips write properties by track. The
 * fixture mostly calls Advance directly to get exact times, while the remaining tests step a host.
 * The controller tests cover the loading side: rejected JSON, a missing file, the shared file
 * cache and behaviours registered by a game.
 */
#include "engine/animation/animator.h"
#include "engine/animation/register_animation.h"
#include "engine/animation/state_behaviour.h"
#include "engine/host/headless_host.h"
#include "engine/scene/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A panel that slides up from below when "isOpen" turns true and fades out when it turns false.
constexpr const char* kPanel = R"({
  "parameters": {"isOpen": false, "seen": false},
  "defaultState": "Closed",
  "states": [
    {"name": "Closed", "clip": "closed"},
    {"name": "Open", "clip": "open",
     "behaviours": [{"type": "SetBoolOnEnter", "parameter": "seen", "value": true}]},
    {"name": "Pulse", "clip": "pulse", "speed": 2}
  ],
  "transitions": [
    {"from": "Any", "to": "Open", "conditions": [{"param": "isOpen", "value": true}], "duration": 0},
    {"from": "Open", "to": "Closed", "conditions": [{"param": "isOpen", "value": false}], "duration": 0.5}
  ],
  "clips": {
    "closed": {"tracks": [{"property": "anchoredPosition", "keys": [{"t": 0, "v": [0, -1000]}]},
                          {"property": "alpha", "keys": [{"t": 0, "v": 0}]}]},
    "open": {"length": 1, "tracks": [
      {"property": "anchoredPosition", "keys": [{"t": 0, "v": [0, -1000]}, {"t": 1, "v": [0, 0]}]},
      {"property": "alpha", "keys": [{"t": 0, "v": 1}]},
      {"path": "Title", "property": "color", "keys": [{"t": 0, "v": "#FF0000"}]}]},
    "pulse": {"length": 1, "loop": true, "tracks": [
      {"property": "localScale", "curve": "smooth", "keys": [{"t": 0, "v": 1}, {"t": 0.5, "v": 2}, {"t": 1, "v": 1}]},
      {"property": "rotation", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 90}]}]}
  }
})";

// Builds the objects that the tracks in kPanel write to: a panel with a RectTransform and a
// CanvasGroup, and a text child. Each test starts in "Closed" with the pose of that state already
// applied.
class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUi(registry);
        engine::RegisterAnimation(registry);
        engine::World& world = host.GetWorld();
        panel = &world.CreateObject("Panel");
        rect = panel->AddComponent<engine::RectTransform>();
        group = panel->AddComponent<engine::CanvasGroup>();
        // The name has to match the "path" of the colour track in the "open" clip, because tracks
        // find children by name.
        engine::Object& title = world.CreateObject("Title", &panel->GetTransform());
        titleText = title.AddComponent<engine::Text>();
        animator = panel->AddComponent<engine::Animator>();
        auto controller = engine::AnimatorController::Parse(kPanel, "panel.json");
        // A failed parse returns null, so stop here and print the parse errors instead of failing
        // later on an empty state name.
        ASSERT_NE(controller, nullptr) << log.Errors();
        animator->SetController(controller);
        // One frame lets the animator enter the default state and write its pose, which the first
        // test reads before it advances anything.
        host.Step(1);
    }
    // Moves the animator by an exact time without running a host frame, so expected poses can be
    // worked out by hand.
    void Advance(float seconds) { animator->Advance(seconds); }

    // Declared before the host, which is built from it; members are destroyed in reverse order, so
    // the registry also outlives the host.
    engine::Registry registry;
    engine::LogCapture log;
    engine::HeadlessHost host{registry};
    engine::Object* panel = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Text* titleText = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersDriveTransitionsClipsAndStateBehaviours) {
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
    EXPECT_EQ(rect->anchoredPosition, engine::Vec2(0, -1000));
    EXPECT_EQ(group->alpha, 0.0f);

    animator->SetBool("isOpen", true);
    // Setting a parameter does not change the state by itself; the next advance tests the
    // transitions, even with zero time. This one has duration 0, so the new pose applies in full
    // at once.
    Advance(0.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_TRUE(animator->GetBool("seen")) << "the behaviour of the entered state ran";
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(titleText->color, engine::Color::FromBytes(255, 0, 0)) << "tracks reach children by path";
    // Half of the one-second clip: y runs linearly from -1000 to 0 and stands at -500.
    Advance(0.5f);
    EXPECT_NEAR(rect->anchoredPosition.y, -500, 1e-3);
    Advance(0.25f);
    Advance(0.25f);
    EXPECT_NEAR(rect->anchoredPosition.y, 0, 1e-3) << "a clip that ends holds its last pose";
    // "isOpen" is still true, so the transition from "Any" matches on each advance. If it could
    // re-enter "Open", the clip would restart every time and y would not have reached 0 above.
    Advance(0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Open") << "an any-state transition does not restart its own target";

    animator->SetBool("isOpen", false);
    // Starts the 0.5 s fade to "Closed" without using up any of it.
    Advance(0.0f);
    EXPECT_TRUE(animator->IsInTransition());
    // 0.25 s of 0.5 s gives a weight of one half: alpha goes from 1 towards 0 and reads 0.5, y
    // goes from 0 towards -1000 and reads -500.
    Advance(0.25f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3) << "the cross-fade blends from the pose it started at";
    EXPECT_NEAR(rect->anchoredPosition.y, -500, 1e-3);
    Advance(0.25f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
    EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(AnimatorTest, PlayJumpsAndSpeedScalesLoopingClips) {
    // No transition leads to "Pulse", so Play is the way in, and it takes effect without an
    // advance. "isOpen" stays false, which keeps the "Any" transition from leaving the state
    // again.
    animator->Play("Pulse");
    EXPECT_EQ(animator->CurrentStateName(), "Pulse");
    // 0.125 s * 2 = 0.25 s of clip time. That is midway between the scale keys at 0 and 0.5, where
    // the smooth curve gives 1.5, and a quarter of the turn to 90 degrees, 22.5.
    Advance(0.125f); // state speed 2: a quarter of the clip
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 1.5f, 1e-3) << "smooth keys ease at half way";
    EXPECT_NEAR(panel->GetTransform().LocalEulerAngles().z, 22.5f, 1e-3);
    animator->speed = 0.5f;
    // Animator speed and state speed multiply: 1.0 s * 0.5 * 2 is one full loop, so clip time goes
    // from 0.25 to 1.25 and wraps to 0.25.
    Advance(1.0f); // another full clip at half speed: back to the same point
    EXPECT_NEAR(panel->GetTransform().LocalScale().x, 1.5f, 1e-3) << "looping clips wrap around";
    // An unknown state name leaves the current state in place.
    animator->Play("Nowhere");
    EXPECT_EQ(animator->CurrentStateName(), "Pulse");
}

TEST_F(AnimatorTest, DisablingFreezesThePoseAndUnknownParametersChangeNothing) {
    animator->SetBool("isOpen", true);
    host.Step(6); // 0.1 s of the opening clip
    const float frozen = rect->anchoredPosition.y;
    EXPECT_GT(frozen, -1000.0f);
    animator->SetEnabled(false);
    // Half a second of frames would move the panel by hundreds of units if the animator still ran,
    // so exact equality is the right comparison.
    host.Step(30);
    EXPECT_EQ(rect->anchoredPosition.y, frozen);

    log.Clear();
    // The controller has no parameter of this name. Two writes and one read must together give one
    // warning, and the read returns false.
    animator->SetBool("isOpne", true);
    animator->SetBool("isOpne", false);
    EXPECT_FALSE(animator->GetBool("isOpne"));
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    size_t warnings = 0;
    // Compares whole lines and counts them, since a substring check could not tell one warning
    // from three.
    for (const auto& line : log.Lines()) {
        warnings += line.text == "Parameter 'isOpne' does not exist" ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u) << "warned once per name";
    EXPECT_EQ(log.ErrorCount(), 0u);
}

// A game's own behaviour with fields of its own.
class CountEntries : public engine::StateBehaviour {
public:
    // Default for controllers that leave the field out; the JSON value replaces it once the field
    // is registered.
    int step = 1;
    void OnStateEnter(engine::Animator& animator) override {
        (void)animator;
        total += step;
    }
    // Static because the engine creates the behaviour from JSON and the test holds no pointer to
    // it. The sum outlives each animator, so a test must reset it before counting.
    static inline int total = 0;
};

// Each broken text is paired with a fragment of the error it must produce, so a controller
// rejected for a different reason fails the test. The second half checks that an animator whose
// file is missing still accepts calls and reports an empty state name.
TEST(AnimatorControllerTest, BadControllersGiveErrorLinesAndAnAnimatorThatDoesNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"{ not json", "panel.json:"},
        {R"({"states": []})", "non-empty array of states"},
        {R"({"states": [{"name": "A", "clip": "missing"}]})", "unknown clip"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})", "naming states"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"param": "x"}]}]})",
         "unknown parameter 'x'"},
        {R"({"states": [{"name": "A", "behaviours": [{"type": "Teleport"}]}]})", "unknown state behaviour"},
        {R"({"clips": {"c": {"tracks": [{"property": "wobble", "keys": [{"t": 0, "v": 1}]}]}},
             "states": [{"name": "A", "clip": "c"}]})",
         "needs a \"property\""},
        {R"({"clips": {"c": {"tracks": [{"property": "alpha", "keys": [{"t": "soon", "v": 1}]}]}},
             "states": [{"name": "A", "clip": "c"}]})",
         "expected {\"t\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "duration": "long"}]})", "panel.json:"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "unknown state \"B\""},
    };
    for (const auto& [text, message] : cases) {
        // A new capture for each case keeps an earlier case's message from satisfying the check of
        // a later one.
        engine::LogCapture log;
        EXPECT_EQ(engine::AnimatorController::Parse(text, "panel.json"), nullptr) << text;
        EXPECT_GE(log.ErrorCount(), 1u) << text;
        EXPECT_TRUE(log.ContainsSubstring(message)) << text << "\n" << log.Errors();
    }

    engine::Registry registry;
    engine::RegisterAnimation(registry);
    engine::HeadlessHost host(registry);
    engine::LogCapture log;
    engine::Object& object = host.GetWorld().CreateObject("Panel");
    auto* animator = object.AddComponent<engine::Animator>();
    animator->controller = "animations/does_not_exist.json";
    // The path is just stored above; the load error shows up once the host has stepped.
    host.Step(2);
    EXPECT_TRUE(log.ContainsSubstring("does_not_exist.json"));
    animator->SetBool("isOpen", true);
    animator->Play("Open");
    EXPECT_EQ(animator->CurrentStateName(), "");
}

TEST(AnimatorControllerTest, FilesLoadOnceAndGameBehavioursReadTheirFields) {
    // Must come before the load, because a controller that names an unregistered behaviour type is
    // rejected.
    engine::StateBehaviours::Register<CountEntries>("CountEntries").Field("step", &CountEntries::step);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "party_animator_test";
    std::filesystem::create_directories(root / "animations");
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before it is read. A condition without "value" waits for true, as the first transition
    // shows.
    std::ofstream(root / "animations" / "counter.json") << R"({
      "parameters": {"go": false},
      "states": [{"name": "Idle"}, {"name": "Run", "behaviours": [{"type": "CountEntries", "step": 5}]}],
      "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"param": "go"}]},
                      {"from": "Run", "to": "Idle", "conditions": [{"param": "go", "value": false}]}]})";
    // Controllers are cached between loads, so start from an empty cache to be sure that this file
    // is really read.
    engine::AnimatorController::ClearCache();
    const auto first = engine::AnimatorController::Load("animations/counter.json", root.string());
    ASSERT_NE(first, nullptr);
    // Equal pointers mean that the second load came from the cache rather than from a new parse.
    EXPECT_EQ(engine::AnimatorController::Load("animations/counter.json", root.string()), first);

    engine::Registry registry;
    engine::RegisterAnimation(registry);
    engine::HeadlessHost host(registry, {.assetRoot = root.string()});
    engine::LogCapture log;
    auto* animator = host.GetWorld().CreateObject("Runner").AddComponent<engine::Animator>();
    animator->controller = "animations/counter.json";
    CountEntries::total = 0;
    // Set before the first frame; the value must still hold when the transitions are tested, so
    // that a single step enters "Run" and adds 5.
    animator->SetBool("go", true);
    host.Step(1);
    EXPECT_EQ(CountEntries::total, 5);
    // Leaving and entering again has to run the behaviour once more: 5 + 5 = 10. Staying in "Run"
    // adds nothing.
    animator->SetBool("go", false);
    host.Step(1);
    animator->SetBool("go", true);
    host.Step(1);
    EXPECT_EQ(CountEntries::total, 10);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();

    // "steps" is not the registered "step"; an unknown field is reported instead of being ignored.
    std::ofstream(root / "animations" / "bad_field.json")
        << R"({"states": [{"name": "A", "behaviours": [{"type": "CountEntries", "steps": 5}]}]})";
    auto* broken = host.GetWorld().CreateObject("Broken").AddComponent<engine::Animator>();
    broken->controller = "animations/bad_field.json";
    host.Step(1);
    EXPECT_TRUE(log.ContainsSubstring("unknown field of CountEntries")) << log.Errors();
    std::filesystem::remove_all(root);
}

} // namespace
