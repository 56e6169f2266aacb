/*
 * Checks picking of world objects: a pointer that lands on a clickable collider runs its click
 * events once, in the order of landing, and does nothing more while held or dragged. One test
 * follows a click through to its result, an object that is destroyed, leaves a coloured effect and
 * gives no points because its player is absent. The last covers a hint that goes away at the first
 * input of whatever kind. World positions are turned into screen pixels by Screen, which depends
 * on the camera set up in PickingScene.
 */
#include "core/score_manager.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "input/tap_to_kill_and_score.h"
#include "input_fixture.h"

#include <string>
#include <vector>

namespace {

using inputtest::InputFixture;

// The 2D camera shows 108 pixels per unit around the origin: world (x, y) is screen (960 + 108 x, 540 - 108 y).
engine::Vec2 Screen(float x, float y) {
    // The orthographic size 5 is half the visible height, so 1080 pixels show 10 units, or 108
    // each. World (-3, 0) becomes screen (636, 540).
    return {960.0f + 108.0f * x, 540.0f - 108.0f * y};
}

// The collider object and its probe share a name, but only the probe has an id, so the "#" target
// in the event list reaches the probe.
std::string Clickable(const std::string& name, float x) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) +
           R"(, 0, 0]}, "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "ClickableObject",
             "eventsOnClick": )" +
           InputFixture::Poke(name) + "}]}," + InputFixture::ProbeObject(name);
}

// A non-empty extra must start with a comma, as it is added straight after the last object.
std::string PickingScene(const std::string& extra = "") {
    return InputFixture::Managers() + R"(,{"name": "Camera", "transform": {"position": [0, 0, -10]},
              "components": [{"type": "Camera", "orthographicSize": 5}]},
             {"name": "Picker", "components": [{"type": "InputHandler"}]},)" +
           Clickable("A", -3) + "," + Clickable("B", 3) + extra;
}

class TouchPickingTest : public InputFixture {};

// The second case lands on B before A, so the result has to follow the touches and not the order
// of objects in the scene.
TEST_F(TouchPickingTest, EachLandingFingerClicksOnceInTouchOrder) {
    struct Case {
        const char* name;
        std::vector<float> fingersX; // world x of fingers landing in one frame, in order
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"two fingers, A first", {-3, 3}, {"A.poke", "B.poke"}},
        {"two fingers, B first", {3, -3}, {"B.poke", "A.poke"}},
        {"empty space", {0}, {}},
    };
    for (const Case& c : cases) {
        Load(PickingScene(), 2);
        test::Journal().clear();
        for (size_t i = 0; i < c.fingersX.size(); ++i) {
            const engine::Vec2 at = Screen(c.fingersX[i], 0);
            // All fingers are injected before the one frame runs, so they land together and only
            // their order tells them apart.
            Down(static_cast<int>(i), at.x, at.y);
        }
        Frame();
        EXPECT_EQ(Pokes(), c.expected) << c.name;
    }
}

// The first finger stays down until the end, so the mouse press on B also shows that a new pointer
// does not make the held one pick again.
TEST_F(TouchPickingTest, AHeldOrDraggedFingerAndTheMousePickAtTheirPressOnly) {
    Load(PickingScene(), 2);
    test::Journal().clear();
    const engine::Vec2 a = Screen(-3, 0);
    Down(0, a.x, a.y);
    Frame();
    // The collider reaches 54 pixels to either side of its centre, so after 10 pixels the finger
    // is still on A and could pick it again.
    Move(0, a.x + 10, a.y);
    Frame(5);
    EXPECT_EQ(Pokes(), (std::vector<std::string>{"A.poke"}));
    const engine::Vec2 b = Screen(3, 0);
    Down(-1, b.x, b.y);
    Frame(3);
    EXPECT_EQ(Pokes(), (std::vector<std::string>{"A.poke", "B.poke"}));
}

// Three players are stored and the bird belongs to player 4, who is not among them. The inactive
// Effect object is the template that the tap copies.
TEST_F(TouchPickingTest, TappingAnAbsentPlayersObjectScoresNobodyButLeavesItsEffect) {
    const std::string scene = PickingScene(R"(,{"name": "Ledger", "components": [{"type": "AudioSource",
          "playOnAwake": false}, {"type": "ScoreManager"}]},
        {"name": "Judge", "components": [{"type": "WinConditionManager"}]},
        {"name": "Effect", "id": "effect", "active": false, "components": [
          {"type": "SpriteRenderer", "color": [1, 1, 1, 0.25]}, {"type": "ParticleSystem"}]},
        {"name": "Bird", "transform": {"position": [0, 2, 0]}, "components": [
          {"type": "SpriteRenderer", "color": [1, 1, 1, 0.5]}, {"type": "BoxCollider2D", "size": [1, 1]},
          {"type": "TapToKillAndScore", "optionalKillParticles": "#effect"},
          {"type": "ClickableObject", "eventsOnClick": [{"target": "Bird", "component": "TapToKillAndScore",
                                                         "call": "ClickObject"}]}]})");
    Load(scene, 3);
    engine::Object* bird = Find("Bird");
    auto* tap = bird->GetComponent<game::TapToKillAndScore>();
    // Sets the absent player's number and magenta. The sprite has to keep its own alpha of 0.5
    // although the colour passed in has alpha 1.
    tap->SetIDAndColor(4, engine::Color(1, 0, 1, 1));
    EXPECT_FLOAT_EQ(bird->GetComponent<engine::SpriteRenderer>()->color.a, 0.5f);
    const engine::Object* source = Find("Effect");
    // A copy, so later changes to the scores cannot alter what they are compared with.
    const std::vector<int> before = game::ScoreManager::Instance->playerScores;
    const engine::Vec2 at = Screen(0, 2);
    Down(0, at.x, at.y);
    // Two fingers hit the same bird within one frame, which must still leave just one effect.
    Down(1, at.x, at.y);
    Frame();
    // The bird is gone after this frame, so the pointers bird and tap must not be used from here
    // on.
    EXPECT_EQ(Find("Bird"), nullptr);
    EXPECT_EQ(game::ScoreManager::Instance->playerScores, before);
    const engine::Object* effect = nullptr;
    for (engine::Object* object : World().AllObjects()) {
        // The copy is known only by a name that begins with "Effect", so the template is ruled out
        // by its address.
        if (object->name.rfind("Effect", 0) == 0 && object != source) {
            ASSERT_EQ(effect, nullptr) << "one effect per tapped object";
            effect = object;
        }
    }
    ASSERT_NE(effect, nullptr);
    // The sprite takes the player's colour but keeps the template's alpha of 0.25, while the
    // particles take the colour with its full alpha.
    EXPECT_EQ(effect->GetComponent<engine::SpriteRenderer>()->color, engine::Color(1, 0, 1, 0.25f));
    EXPECT_EQ(effect->GetComponent<engine::ParticleSystem>()->startColor.color, engine::Color(1, 0, 1, 1));
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(TouchPickingTest, AHintVanishesAtTheFirstHeldKeyButtonOrFinger) {
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*press)(engine::InputSystem&);
    };
    const Case cases[] = {
        {"finger", [](engine::InputSystem& input) { input.InjectPointerDown(0, 10, 10); }},
        {"mouse", [](engine::InputSystem& input) { input.InjectPointerDown(engine::kMousePointerId, 10, 10); }},
        {"right button", [](engine::InputSystem& input) { input.InjectMouseButton(1, true, 10, 10); }},
        {"key", [](engine::InputSystem& input) { input.InjectKeyDown(engine::Key::Space); }},
    };
    for (const Case& c : cases) {
        Load(R"({"name": "Hint", "components": [{"type": "DestroyObjectOnInput"}]})", 2);
        // A Ref turns false once its object is destroyed; a raw pointer would dangle and could not
        // be tested.
        const engine::Ref<engine::Object> hint = Find("Hint")->GetRef();
        Input().InjectPointerMove(engine::kMousePointerId, 50, 50); // a hovering mouse holds nothing
        Frame(2);
        EXPECT_TRUE(hint) << c.name;
        c.press(Input());
        Frame();
        EXPECT_FALSE(hint) << c.name;
        Frame(); // lets go of what was pressed before the next case's scene
    }
}

} // namespace
