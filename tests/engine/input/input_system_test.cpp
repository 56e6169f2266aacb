/*
 * Injects pointers, keys and raw SDL events into the input system and checks what it reports after
 * each host step. Events are queued between steps, and a step turns them into one frame's state,
 * so phases, button edges and typed text are tied to frames rather than to event times. The later
 * tests go through HandleEvent to cover the translation from SDL's key codes, touch coordinates
 * and window points.
 */
#include "engine/host/headless_host.h"
#include "engine/input/input_system.h"
#include "engine/scene/registry.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::TouchPhase;

class InputSystemTest : public testing::Test {
protected:
    // Needs no registration beforehand: the world provides the input system even though the
    // registry is left empty.
    engine::InputSystem& Input() { return host.GetWorld().GetSystem<engine::InputSystem>(); }
    engine::Registry registry;
    engine::HeadlessHost host{registry};
};

TEST_F(InputSystemTest, TouchesGoThroughTheirPhasesFrameByFrame) {
    Input().InjectPointerDown(0, 100, 200);
    host.Step(1);
    ASSERT_EQ(Input().TouchCount(), 1);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input().GetTouch(0).position, engine::Vec2(100, 200));
    host.Step(1);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Stationary);
    // Two moves within one frame merge into one. The delta runs from the last frame's position,
    // (130, 180) - (100, 200) = (30, -20), not from the last event, which would give (20, -10).
    Input().InjectPointerMove(0, 110, 190);
    Input().InjectPointerMove(0, 130, 180);
    host.Step(1);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input().GetTouch(0).deltaPosition, engine::Vec2(30, -20));
    Input().InjectPointerUp(0, 130, 180);
    host.Step(1);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Ended);
    // Ended is reported for exactly one frame. After that the touch is gone, and asking for its
    // index throws.
    host.Step(1);
    EXPECT_EQ(Input().TouchCount(), 0);
    EXPECT_THROW(Input().GetTouch(0), std::out_of_range);
}

TEST_F(InputSystemTest, ATapShorterThanAFrameBeginsAndEndsInTurn) {
    // Finger 3 goes down and up before any step. Its release is held back a frame so that Began
    // and Ended are both seen, while finger 4 keeps its own pace and stays down.
    Input().InjectPointerDown(3, 10, 10);
    Input().InjectPointerUp(3, 10, 10);
    Input().InjectPointerDown(4, 50, 50);
    host.Step(1);
    ASSERT_EQ(Input().TouchCount(), 2);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input().GetTouch(1).fingerId, 4);
    host.Step(1);
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input().GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input().AnyInputHeld());
}

TEST_F(InputSystemTest, MouseButtonsAreReportedForTheFrameTheyChange) {
    Input().InjectPointerMove(engine::kMousePointerId, 5, 6);
    Input().InjectPointerDown(engine::kMousePointerId, 40, 30);
    host.Step(1);
    EXPECT_TRUE(Input().GetMouseButtonDown(0));
    EXPECT_TRUE(Input().GetMouseButton(0));
    EXPECT_EQ(Input().MousePosition(), engine::Vec2(40, 30));
    EXPECT_EQ(Input().TouchCount(), 0) << "the mouse is no touch";
    host.Step(1);
    EXPECT_FALSE(Input().GetMouseButtonDown(0));
    EXPECT_TRUE(Input().GetMouseButton(0));
    Input().InjectPointerUp(engine::kMousePointerId, 40, 30);
    host.Step(1);
    EXPECT_TRUE(Input().GetMouseButtonUp(0));
    EXPECT_FALSE(Input().GetMouseButton(0));
    // A button number with no button behind it reads as not held rather than failing.
    EXPECT_FALSE(Input().GetMouseButton(7));
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    // Zeroing the event first leaves the fields not set here at defined values.
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    event.key.keysym.mod = mod;
    return event;
}

TEST_F(InputSystemTest, BackButtonIsHeldAsEscapeAndShortPressesLastAFrame) {
    // The back key arrives as Escape. Keys can be asked for by enum value or by name, and both
    // must agree.
    Input().HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK));
    host.Step(1);
    EXPECT_TRUE(Input().GetKey(engine::Key::Escape));
    EXPECT_TRUE(Input().GetKeyDown("Escape"));
    host.Step(1);
    EXPECT_TRUE(Input().GetKey("Escape")) << "held on every frame it stays down";
    EXPECT_FALSE(Input().GetKeyDown(engine::Key::Escape));
    Input().HandleEvent(KeyEvent(SDL_KEYUP, SDLK_AC_BACK));
    host.Step(1);
    EXPECT_FALSE(Input().GetKey(engine::Key::Escape));
    EXPECT_TRUE(Input().GetKeyUp(engine::Key::Escape));

    // Both events arrive before the step, so the release must wait a frame or the press would
    // never be visible.
    Input().InjectKeyDown("Return");
    Input().InjectKeyUp("Return");
    host.Step(1);
    EXPECT_TRUE(Input().GetKey(engine::Key::Return)) << "a press and release within one frame is still seen as held";
    host.Step(1);
    EXPECT_FALSE(Input().GetKey(engine::Key::Return));
    EXPECT_FALSE(Input().GetKey("NoSuchKey"));
}

TEST_F(InputSystemTest, SdlKeyCodesAndModifiersBecomeEngineKeys) {
    const struct {
        SDL_Keycode code;
        engine::Key key;
        const char* name;
    } cases[] = {
        {SDLK_a, engine::Key::A, "A"},
        {SDLK_z, engine::Key::Z, "Z"},
        {SDLK_0, engine::Key::Digit0, "0"},
        {SDLK_9, engine::Key::Digit9, "9"},
        {SDLK_KP_0, engine::Key::Keypad0, "Keypad 0"},
        {SDLK_KP_5, engine::Key::Keypad5, "Keypad 5"},
        {SDLK_F12, engine::Key::F12, "F12"},
        {SDLK_PAGEDOWN, engine::Key::PageDown, "PageDown"},
        {SDLK_LEFT, engine::Key::Left, "Left"},
        {SDLK_KP_ENTER, engine::Key::KeypadEnter, "Keypad Enter"},
        {SDLK_SPACE, engine::Key::Space, "Space"},
    };
    for (const auto& c : cases) {
        // Left control is sent as the modifier and must come out as the side-neutral control flag.
        Input().HandleEvent(KeyEvent(SDL_KEYDOWN, c.code, KMOD_LCTRL));
        host.Step(1);
        EXPECT_TRUE(Input().GetKeyDown(c.key)) << c.name;
        EXPECT_TRUE(Input().GetKey(c.name)) << c.name;
        // Name and key must map to each other both ways, so that a name taken from a key leads
        // back to the same key.
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(c.key)), c.key) << c.name;
        EXPECT_EQ(Input().KeyModifiers(), engine::kModifierControl) << c.name;
        // Releases the key so that the next case starts with nothing held.
        Input().HandleEvent(KeyEvent(SDL_KEYUP, c.code));
        host.Step(1);
        EXPECT_FALSE(Input().GetKey(c.key)) << c.name;
    }
    Input().HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_VOLUMEUP));
    host.Step(1);
    EXPECT_TRUE(Input().KeyPresses().empty()) << "keys the engine has no name for are ignored";
}

TEST_F(InputSystemTest, SdlEventsBecomeOutputPixels) {
    // Output size in pixels, then the number of pixels per window point. SDL gives touches as
    // fractions of the window, so (0.25, 0.5) becomes (500, 500), while mouse positions come in
    // points, so (30, 40) becomes (60, 80).
    Input().SetWindowMetrics({2000, 1000}, 2.0f);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 987654;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    Input().HandleEvent(finger);
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks mouse events it derives from touches with this id. Letting them through would
    // report the finger a second time, as a left click.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    synthetic.button.button = SDL_BUTTON_LEFT;
    Input().HandleEvent(synthetic);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 40;
    Input().HandleEvent(motion);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The accented letter takes two bytes in UTF-8, so this also checks that text is not handled
    // byte by byte. SDL_strlcpy keeps the fixed-size buffer terminated.
    SDL_strlcpy(text.text.text, "hé", sizeof(text.text.text));
    Input().HandleEvent(text);
    host.Step(1);
    ASSERT_EQ(Input().TouchCount(), 1);
    EXPECT_EQ(Input().GetTouch(0).fingerId, 0) << "SDL's large finger ids become small ones";
    EXPECT_EQ(Input().GetTouch(0).position, engine::Vec2(500, 500));
    EXPECT_FALSE(Input().GetMouseButton(0)) << "mouse events that SDL makes up from touches are dropped";
    EXPECT_EQ(Input().MousePosition(), engine::Vec2(60, 80)) << "window points times the display scale";
    EXPECT_EQ(Input().InputString(), "hé");
    host.Step(1);
    // Typed text belongs to one frame and is cleared by the next step.
    EXPECT_EQ(Input().InputString(), "");
}

} // namespace
