/*
 * Checks the path from a finger over a player's button to the event lists of the handler with the
 * same player and control number. Buttons live on a canvas and handlers in the world, and each
 * handler list pokes a probe named after its event, so the journal spells out what was sent and in
 * which order. Other tests cover which seats stay active for a stored player count, and how a
 * handler passes its player number on to colour and scoring components beside it. Control and
 * Centre encode the same grid and have to change together.
 */
#include "core/player_score_trigger.h"
#include "core/sprite_apply_player_color.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/selectable.h"
#include "input/player_control_handler.h"
#include "input/ui_player_contro_button.h"
#include "input_fixture.h"

#include <string>
#include <vector>

namespace {

using inputtest::InputFixture;

// Player p's control c: a 200 x 200 button whose screen centre is (260 + 300 p, 300 + 300 c), and a handler in the
// world whose lists poke probes "tap<p><c>", "press<p><c>", "release<p><c>" and "click<p><c>".
std::string Control(int p, int c, bool interactable = true) {
    const std::string pc = std::to_string(p) + std::to_string(c);
    // Anchored positions count from the canvas centre (960, 540) with y upwards. For player 0,
    // control 0 that is (-700, 240), which is (260, 300) on the screen.
    const float ax = -700.0f + 300.0f * static_cast<float>(p);
    const float ay = 240.0f - 300.0f * static_cast<float>(c);
    return R"({"name": "Button)" + pc + R"(", "rect": {"anchoredPosition": [)" + std::to_string(ax) + ", " +
           std::to_string(ay) + R"(], "sizeDelta": [200, 200]}, "components": [{"type": "Image"},
             {"type": "Button", "interactable": )" +
           (interactable ? "true" : "false") + R"(}, {"type": "UIPlayerControButton", "playerID": )" +
           std::to_string(p) + R"(, "controlID": )" + std::to_string(c) + "}]}";
}

// Components in extra are pasted in ahead of the handler's own, so a non-empty extra must end with
// a comma. The four probes follow as separate objects, because the event lists find them by id.
std::string Handler(int p, int c, const std::string& extra = "") {
    const std::string pc = std::to_string(p) + std::to_string(c);
    return R"({"name": "Handler)" + pc + R"(", "components": [)" + extra + R"({"type": "PlayerControlHandler",
             "myPlayerID": )" +
           std::to_string(p) + R"(, "controlID": )" + std::to_string(c) + R"(, "tapEvents": )" +
           InputFixture::Poke("tap" + pc) + R"(, "pressEvents": )" + InputFixture::Poke("press" + pc) +
           R"(, "releaseEvents": )" + InputFixture::Poke("release" + pc) + R"(, "clickEvents": )" +
           InputFixture::Poke("click" + pc) + "}]}," + InputFixture::ProbeObject("tap" + pc) + "," +
           InputFixture::ProbeObject("press" + pc) + "," + InputFixture::ProbeObject("release" + pc) + "," +
           InputFixture::ProbeObject("click" + pc);
}

// Player 1's control 1, for example, is at (560, 600). Centres are 300 pixels apart and buttons
// 200 wide, which leaves a gap of 100 between neighbours.
engine::Vec2 Centre(int p, int c) {
    return {260.0f + 300.0f * static_cast<float>(p), 300.0f + 300.0f * static_cast<float>(c)};
}

class PlayerControlsTest : public InputFixture {
protected:
    // Builds all twelve button and handler pairs whatever the player count, so that the scene
    // itself has to put away the seats nobody uses. A non-empty extra must start with a comma.
    void LoadControls(int players, const std::string& extra = "") {
        std::string objects = Managers();
        std::string canvas;
        for (int p = 0; p < 6; ++p) {
            for (int c = 0; c < 2; ++c) {
                canvas += (canvas.empty() ? "" : ",") + Control(p, c);
                objects += "," + Handler(p, c);
            }
        }
        objects += R"(,{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + canvas + "]}" + extra;
        Load(objects, players);
        // Drops anything journalled while the scene loaded and ran its first frame.
        test::Journal().clear();
    }
};

// With 3 players, seats 0 to 2 stay active and 3 to 5 do not. Buttons are checked on control 0 and
// handlers on control 1, so both halves of a pair and both controls are touched.
TEST_F(PlayerControlsTest, OnlyTheSeatsOfPlayersWhoPlayStayActive) {
    for (const int players : {1, 3, 6}) {
        LoadControls(players);
        for (int p = 0; p < 6; ++p) {
            const bool plays = p < players;
            EXPECT_EQ(Find("Button" + std::to_string(p) + "0")->ActiveSelf(), plays) << players << " players, " << p;
            EXPECT_EQ(Find("Handler" + std::to_string(p) + "1")->ActiveSelf(), plays) << players << " players, " << p;
        }
        EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
    }
}

// Landing on a button gives tap and then press, sliding onto one gives tap alone, and leaving or
// lifting gives release. The click lists are bound too but appear in no expectation, so a click
// poke would fail the comparison.
TEST_F(PlayerControlsTest, FingersGiveTapPressAndReleaseAsTheyLandSlideAndLift) {
    const engine::Vec2 a = Centre(0, 0);
    const engine::Vec2 b = Centre(0, 1);
    const engine::Vec2 other = Centre(1, 0);
    // The top row of buttons covers y from 200 to 400, so a point at y 100 is clear of them all.
    const engine::Vec2 empty{1800.0f, 100.0f};
    struct Step {
        int finger;
        char op; // d down, m move, u up
        engine::Vec2 at;
        std::vector<std::string> expected;
    };
    // Each inner list is one frame; its steps are all injected before that frame runs.
    struct Sequence {
        const char* name;
        std::vector<std::vector<Step>> frames;
    };
    const std::vector<Sequence> sequences = {
        {"touch down and lift", {{{0, 'd', a, {"tap00.poke", "press00.poke"}}}, {{0, 'u', a, {"release00.poke"}}}}},
        {"slide across a button",
         {{{0, 'd', empty, {}}},
          {{0, 'm', a, {"tap00.poke"}}},
          {{0, 'm', empty, {"release00.poke"}}},
          {{0, 'u', empty, {}}}}},
        {"slide from one button of a player onto the other",
         {{{0, 'd', a, {"tap00.poke", "press00.poke"}}},
          {{0, 'm', b, {"release00.poke", "tap01.poke"}}},
          {{0, 'u', b, {"release01.poke"}}}}},
        {"two players press and lift in the same frames",
         {{{3, 'd', a, {"tap00.poke", "press00.poke"}}, {4, 'd', other, {"tap10.poke", "press10.poke"}}},
          {{4, 'u', other, {"release10.poke"}}, {3, 'u', a, {"release00.poke"}}}}},
        {"the mouse is one more pointer",
         {{{-1, 'd', a, {"tap00.poke", "press00.poke"}}}, {{-1, 'u', a, {"release00.poke"}}}}},
    };
    // A new scene for each sequence keeps fingers and pokes of one from reaching the next.
    for (const Sequence& sequence : sequences) {
        LoadControls(2);
        for (size_t f = 0; f < sequence.frames.size(); ++f) {
            std::vector<std::string> expected;
            for (const Step& step : sequence.frames[f]) {
                if (step.op == 'd') {
                    Down(step.finger, step.at.x, step.at.y);
                } else if (step.op == 'm') {
                    Move(step.finger, step.at.x, step.at.y);
                } else {
                    Up(step.finger, step.at.x, step.at.y);
                }
                // Expectations are joined in the order of injection, so the order between fingers
                // is checked as well: in the two-player case finger 4 lifts first and its release
                // must come first.
                expected.insert(expected.end(), step.expected.begin(), step.expected.end());
            }
            // Cleared for each frame, so a poke that arrives a frame early or late fails.
            test::Journal().clear();
            Frame();
            EXPECT_EQ(Pokes(), expected) << sequence.name << ", frame " << f;
        }
        EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
    }
}

// Player 0's button has a handler but is locked; player 1's is open but has no handler. Both have
// to stay silent through landing, sliding off and lifting.
TEST_F(PlayerControlsTest, LockedButtonsAndButtonsWithoutHandlerSendNothing) {
    std::string objects = Managers() + "," + Handler(0, 0) +
                          R"(,{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                          Control(0, 0, false) + "," + Control(1, 0) + "]}";
    Load(objects, 2);
    test::Journal().clear();
    for (const engine::Vec2 at : {Centre(0, 0), Centre(1, 0)}) {
        Down(0, at.x, at.y);
        Frame();
        Move(0, 1800.0f, 100.0f);
        Frame();
        Up(0, 1800.0f, 100.0f);
        Frame();
    }
    EXPECT_TRUE(Pokes().empty());
    // Unlocking lets the same finger through at once: nothing was queued while locked.
    Find("Button00")->GetComponent<engine::Button>()->interactable = true;
    Down(0, Centre(0, 0).x, Centre(0, 0).y);
    Frame();
    EXPECT_EQ(Pokes(), (std::vector<std::string>{"tap00.poke", "press00.poke"}));
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

// The extra components sit before the handler and carry ID 0, so the right values can only come
// from the handler. With three players stored, player 2 takes part and player 4 does not.
TEST_F(PlayerControlsTest, HandlersHandTheirIdToColourAndScoringBeforeThoseStart) {
    const std::string extra = R"({"type": "SpriteRenderer"}, {"type": "SpriteApplyPlayerColor", "myPlayerID": 0},
                                 {"type": "PlayerScoreTrigger", "myID": 0},)";
    Load(Managers() + "," + Handler(2, 0, extra) + "," + Handler(4, 0, extra), 3);
    const engine::Object* playing = Find("Handler20");
    // Blue is entry 2 of the colours in Managers. Had the sprite been coloured with its own ID 0,
    // it would be red.
    EXPECT_EQ(playing->GetComponent<engine::SpriteRenderer>()->color, engine::Color(0, 0, 1, 1));
    EXPECT_EQ(playing->GetComponent<game::PlayerScoreTrigger>()->myID, 2);
    // The absent player's object leaves the world but still carries his ID.
    const engine::Object* absent = Find("Handler40");
    EXPECT_FALSE(absent->ActiveSelf());
    EXPECT_EQ(absent->GetComponent<game::SpriteApplyPlayerColor>()->myPlayerID, 4);
    EXPECT_EQ(absent->GetComponent<game::PlayerScoreTrigger>()->myID, 4);
}

} // namespace
