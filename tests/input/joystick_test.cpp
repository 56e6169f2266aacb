/*
 * Follows the on-screen joystick from finger to physics body: the finger's offset from the stick's
 * centre becomes a direction and a knob position, and the handler's tap, drag and release lists
 * run as the finger arrives, stays and leaves. The drag list steers the body, so its velocity
 * shows whether the direction got through. Tests inject pointers, step frames and then compare the
 * stick's vector, the knob, the velocity or the journalled pokes. Injected input takes effect only
 * when a frame runs, which is why the journal can be cleared between the two.
 */
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "input/ui_player_control_joystick.h"
#include "input_fixture.h"

#include <string>

namespace {

using inputtest::InputFixture;

// A 200 x 200 joystick with a centred pivot in the middle of the screen (960, 540), its knob as first child, and
// player 0's handler on a body that MoveObjectWithJoystick drives.
std::string JoystickScene(bool stopOnRelease) {
    // Each list pokes its own probe, so the journal tells tap, drag and release apart.
    // StopMovement joins the release list only when stopOnRelease is set; without it nothing in
    // the scene tells the body to halt. Gravity is zero so that the joystick alone decides the
    // velocity.
    return InputFixture::Managers() + "," + InputFixture::ProbeObject("tap") + "," + InputFixture::ProbeObject("drag") +
           "," + InputFixture::ProbeObject("release") +
           R"(,{"name": "Piece", "id": "piece", "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                {"type": "PlayerJoystickControlHandler", "myPlayerID": 0, "controlID": 0,
                 "tapEvents": )" +
           InputFixture::Poke("tap") + R"(,
                 "dragEvents": [{"target": "#drag", "component": "Probe", "call": "Poke"},
                                {"target": "#piece", "component": "MoveObjectWithJoystick", "call": "MoveByJoystickInput"}],
                 "releaseEvents": [{"target": "#release", "component": "Probe", "call": "Poke"})" +
           (stopOnRelease ? R"(, {"target": "#piece", "component": "MoveObjectWithJoystick", "call": "StopMovement"})"
                          : "") +
           R"(]},
                {"type": "MoveObjectWithJoystick", "usePhysicsBodyToMove": true, "speed": 2}]},
           {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
             {"name": "Stick", "rect": {"sizeDelta": [200, 200]},
              "components": [{"type": "Image"}, {"type": "Button"}, {"type": "UIPlayerControlJoystick"}],
              "children": [{"name": "Knob", "rect": {"sizeDelta": [40, 40]}, "components": [{"type": "Image"}]}]}]})";
}

class JoystickTest : public InputFixture {
protected:
    // Looks the stick up again on each call, since every Load replaces the world. There is no null
    // check, so the scene must be loaded first.
    game::UIPlayerControlJoystick& Stick() { return *Find("Stick")->GetComponent<game::UIPlayerControlJoystick>(); }
    engine::Vec2 Knob() { return Find("Knob")->GetComponent<engine::RectTransform>()->anchoredPosition; }
};

// Covers a finger inside the stick, past its edge, on the diagonal and below the centre.
TEST_F(JoystickTest, FingerPositionGivesDirectionAndKnobUpToTheEdge) {
    struct Case {
        float right, up;
        engine::Vec3 vector;
        engine::Vec2 knob;
    };
    // The stick's half width of 100 pixels is full deflection, and the knob travels half as far as
    // the finger. So 50 pixels right gives 0.5 and a knob at 25, while 150 is cut to length 1 and
    // a knob at 50. The finger at (100, 100) is about 141 away, so it is scaled back to length 1:
    // 0.7071 on each axis, with the knob at 50 * 0.7071 = 35.355.
    const Case cases[] = {
        {50, 0, {0.5f, 0, 0}, {25, 0}},
        {150, 0, {1, 0, 0}, {50, 0}},
        {100, 100, {0.7071f, 0.7071f, 0}, {35.355f, 35.355f}},
        {0, -60, {0, -0.6f, 0}, {0, -30}},
    };
    for (const Case& c : cases) {
        Load(JoystickScene(true), 2);
        Down(1, 960, 540);
        Frame();
        // Screen y grows downwards but the stick's y grows upwards, so "up" is subtracted.
        Move(1, 960 + c.right, 540 - c.up);
        Frame();
        const engine::Vec3 v = Stick().inputVector;
        EXPECT_NEAR(v.x, c.vector.x, 1e-3f) << c.right << "," << c.up;
        EXPECT_NEAR(v.y, c.vector.y, 1e-3f) << c.right << "," << c.up;
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_NEAR(Knob().x, c.knob.x, 1e-2f);
        EXPECT_NEAR(Knob().y, c.knob.y, 1e-2f);
    }
}

// Runs the same press and release with and without StopMovement bound, to show that letting go
// does not by itself stop the body or centre the knob.
TEST_F(JoystickTest, ReleaseKeepsTheDirectionAndOnlyTheBoundStopHaltsTheBody) {
    for (const bool stopOnRelease : {true, false}) {
        Load(JoystickScene(stopOnRelease), 2);
        Down(1, 1010, 540);
        Frame();
        EXPECT_TRUE(log.Contains("StickGame Object Clicked"));
        Up(1, 1010, 540);
        // The lift is injected but not yet handled, so clearing here drops the pokes of the press
        // and keeps the release. The three frames that follow show that the release fires once.
        test::Journal().clear();
        Frame(3);
        EXPECT_EQ(Pokes(), (std::vector<std::string>{"release.poke"}));
        EXPECT_NEAR(Stick().inputVector.x, 0.5f, 1e-4f);
        EXPECT_NEAR(Knob().x, 25.0f, 1e-3f);
        const engine::Vec2 velocity = Find("Piece")->GetComponent<engine::Rigidbody2D>()->Velocity();
        // The press 50 pixels right of centre gives 0.5, and at speed 2 the body moves at 1.0
        // until something stops it.
        EXPECT_NEAR(velocity.x, stopOnRelease ? 0.0f : 1.0f, 1e-3f) << stopOnRelease;
    }
}

// The finger lands away from the stick and slides onto it, so no press ever starts there. The
// first frame over the stick gives both tap and drag, each later one a drag: four frames make one
// tap and four drags.
TEST_F(JoystickTest, AFingerRestingOverTheStickRunsTapThenDragEveryFrame) {
    Load(JoystickScene(true), 2);
    Down(2, 100, 100);
    Frame();
    Move(2, 980, 540);
    test::Journal().clear();
    Frame(4);
    const std::vector<std::string> expected = {"tap.poke", "drag.poke", "drag.poke", "drag.poke", "drag.poke"};
    EXPECT_EQ(Pokes(), expected);
    Move(2, 100, 100);
    Frame();
    // Whatever the frame of leaving journals is dropped; only the frames after it must be silent.
    test::Journal().clear();
    Frame(2);
    EXPECT_TRUE(Pokes().empty());
}

// Locking the button counts as letting go although the finger stays down.
TEST_F(JoystickTest, LockedWhileHeldTheStickReleasesOnceAndStopsDragging) {
    Load(JoystickScene(true), 2);
    Down(1, 1010, 540);
    Frame(2);
    Find("Stick")->GetComponent<engine::Button>()->interactable = false; // the match ended under the thumb
    test::Journal().clear();
    Frame(3);
    EXPECT_EQ(Pokes(), (std::vector<std::string>{"release.poke"}));
    EXPECT_FALSE(Stick().IsBeingMoved());
    Up(1, 1010, 540);
    Frame(2);
    // The journal was not cleared after the first check, so a second release on lifting would show
    // up here.
    EXPECT_EQ(Pokes(), (std::vector<std::string>{"release.poke"})) << "the lifted thumb releases nothing more";
}

// Two separate reasons for silence: first the button is locked, then it is unlocked again but the
// stick has no handler, which must drop the events without logging an error.
TEST_F(JoystickTest, ALockedStickIgnoresFingersAndAMissingHandlerDropsEvents) {
    Load(JoystickScene(true), 2);
    Find("Stick")->GetComponent<engine::Button>()->interactable = false;
    test::Journal().clear();
    Down(1, 1010, 540);
    Frame(2);
    EXPECT_TRUE(Pokes().empty());
    EXPECT_EQ(Stick().inputVector, engine::Vec3(0.0f));
    Up(1, 1010, 540);
    Frame();
    Find("Stick")->GetComponent<engine::Button>()->interactable = true;
    Stick().myControlHandler = nullptr;
    Down(1, 1010, 540);
    Frame(2);
    EXPECT_TRUE(Pokes().empty());
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

} // namespace
