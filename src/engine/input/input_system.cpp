/*
 * Collects input as a queue of events and turns it into per-frame state. HandleEvent translates
 * SDL events into Inject calls, which can also be made directly, and these only append to queue_.
 * OnFrameBegin then clears what belonged to the last frame and applies the queue in order, so
 * queries about touches, buttons and held keys give steady answers until the next frame begins.
 * Key releases and touch releases can be held back by one frame so that very short presses are
 * still seen.
 */
#include "engine/input/input_system.h"

#include "engine/input/pointer_event_data.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; queries use 0 left, 1 right, 2 middle.
int ButtonIndex(uint8_t sdlButton) {
    // Other buttons give -1, which HandleEvent takes as a sign to drop the event.
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// SDL's key codes become the engine's key names here and nowhere else.
Key KeyFromSdl(SDL_Keycode code) {
    // The range shortcuts need the Key enumerators to be consecutive and in SDL's order: SDLK_c
    // lies 2 after SDLK_a and becomes Key::A + 2.
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    }
    // SDL places keypad 0 after keypad 9, so it does not fit this range and is listed in the table
    // below.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (code - SDLK_KP_1));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    static constexpr std::pair<SDL_Keycode, Key> kOthers[] = {
        {SDLK_KP_0, Key::Keypad0},
        {SDLK_KP_ENTER, Key::KeypadEnter},
        {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},
        {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},
        {SDLK_HOME, Key::Home},
        {SDLK_END, Key::End},
        {SDLK_PAGEUP, Key::PageUp},
        {SDLK_PAGEDOWN, Key::PageDown},
        {SDLK_INSERT, Key::Insert},
        {SDLK_DELETE, Key::Delete},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_TAB, Key::Tab},
        {SDLK_RETURN, Key::Return},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, Key::Escape}, // the Android back button
        {SDLK_SPACE, Key::Space},
        {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_RSHIFT, Key::RightShift},
        {SDLK_LCTRL, Key::LeftControl},
        {SDLK_RCTRL, Key::RightControl},
        {SDLK_LALT, Key::LeftAlt},
        {SDLK_RALT, Key::RightAlt},
        {SDLK_LGUI, Key::LeftGui},
        {SDLK_RGUI, Key::RightGui},
    };
    for (const auto& [sdl, key] : kOthers) {
        if (sdl == code) {
            return key;
        }
    }
    return Key::Unknown;
}

// SDL's combined masks cover the left and the right key, so either one sets the engine's single
// flag.
uint16_t ModifiersFromSdl(uint16_t mod) {
    uint16_t flags = kModifierNone;
    flags |= (mod & KMOD_SHIFT) != 0 ? kModifierShift : 0;
    flags |= (mod & KMOD_CTRL) != 0 ? kModifierControl : 0;
    flags |= (mod & KMOD_ALT) != 0 ? kModifierAlt : 0;
    flags |= (mod & KMOD_GUI) != 0 ? kModifierGui : 0;
    return flags;
}

} // namespace

InputSystem::InputSystem(World& world) {
    (void)world;
}

// A zero or negative size leaves the last usable one in place, because finger positions are
// multiplied by it. A scale that is not positive becomes 1.
void InputSystem::SetWindowMetrics(Vec2 outputSize, float displayScale) {
    if (outputSize.x > 0.0f && outputSize.y > 0.0f) {
        outputSize_ = outputSize;
    }
    displayScale_ = displayScale > 0.0f ? displayScale : 1.0f;
}

// Maps SDL's finger number to a small id. With ids 0 and 1 down, lifting 0 frees it, and the next
// new finger becomes 0 again. With create false an unknown finger gives -1, so a motion or release
// without a press is ignored.
int InputSystem::FingerIdFor(int64_t sdlFinger, bool create) {
    for (const Finger& finger : fingers_) {
        if (finger.sdlId == sdlFinger) {
            return finger.fingerId;
        }
    }
    if (!create) {
        return -1;
    }
    // The lowest free number, so that ids stay small and a lone finger is always 0.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.fingerId == id; })) {
        ++id;
    }
    fingers_.push_back({sdlFinger, id});
    return id;
}

void InputSystem::ReleaseFinger(int64_t sdlFinger) {
    std::erase_if(fingers_, [sdlFinger](const Finger& f) { return f.sdlId == sdlFinger; });
}

void InputSystem::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // SDL can also report touches as mouse events; taking both would turn one finger into two
        // pointers. The finger cases below skip the opposite, mouse input reported as touch.
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            // Mouse positions are scaled to output pixels: (100, 50) at a display scale of 2
            // becomes (200, 100).
            const Vec2 p = Vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) * displayScale_;
            InjectPointerMove(kMousePointerId, p.x, p.y);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        const int button = ButtonIndex(event.button.button);
        if (button < 0) {
            break;
        }
        const Vec2 p = Vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) * displayScale_;
        InjectMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN, p.x, p.y);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
            break;
        }
        // SDL gives finger positions as fractions of the window, so 0.5 across an output 1920 wide
        // is 960.
        const Vec2 p{event.tfinger.x * outputSize_.x, event.tfinger.y * outputSize_.y};
        const int64_t sdlFinger = static_cast<int64_t>(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) {
            InjectPointerDown(FingerIdFor(sdlFinger, true), p.x, p.y);
        } else if (event.type == SDL_FINGERMOTION) {
            const int id = FingerIdFor(sdlFinger, false);
            if (id >= 0) {
                InjectPointerMove(id, p.x, p.y);
            }
        } else {
            const int id = FingerIdFor(sdlFinger, false);
            if (id >= 0) {
                InjectPointerUp(id, p.x, p.y);
                // The queued release already carries the small id, so the mapping can go before
                // the queue is applied.
                ReleaseFinger(sdlFinger);
            }
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        const float steps = event.wheel.preciseY;
        // A flipped wheel reports reversed values; negating them gives the same sign for the same
        // direction.
        InjectMouseWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps);
        break;
    }
    case SDL_KEYDOWN:
        // Must be set before InjectKeyDown, which copies modifiers_ into the queued event.
        modifiers_ = ModifiersFromSdl(event.key.keysym.mod);
        if (const Key key = KeyFromSdl(event.key.keysym.sym); key != Key::Unknown) {
            InjectKeyDown(key, event.key.repeat != 0);
        }
        break;
    case SDL_KEYUP:
        modifiers_ = ModifiersFromSdl(event.key.keysym.mod);
        if (const Key key = KeyFromSdl(event.key.keysym.sym); key != Key::Unknown) {
            InjectKeyUp(key);
        }
        break;
    case SDL_TEXTINPUT:
        InjectText(event.text.text);
        break;
    default:
        break;
    }
}

// The mouse pointer's press becomes a left button press, so it goes through the button state and
// not the touch list.
void InputSystem::InjectPointerDown(int pointerId, float x, float y) {
    if (pointerId == kMousePointerId) {
        InjectMouseButton(0, true, x, y);
        return;
    }
    queue_.push_back({Queued::Kind::PointerDown, pointerId, {x, y}});
}

void InputSystem::InjectPointerMove(int pointerId, float x, float y) {
    queue_.push_back({Queued::Kind::PointerMove, pointerId, {x, y}});
}

void InputSystem::InjectPointerUp(int pointerId, float x, float y) {
    if (pointerId == kMousePointerId) {
        InjectMouseButton(0, false, x, y);
        return;
    }
    queue_.push_back({Queued::Kind::PointerUp, pointerId, {x, y}});
}

// Apply uses the button number, carried in the event's id, as an array index without another
// check, so this range test has to stay.
void InputSystem::InjectMouseButton(int button, bool down, float x, float y) {
    if (button < 0 || button > 2) {
        return;
    }
    queue_.push_back({down ? Queued::Kind::MouseDown : Queued::Kind::MouseUp, button, {x, y}});
}

void InputSystem::InjectKeyDown(Key key, bool repeat) {
    // Key::Unknown marks a text entry in edits_, so it must not enter the queue as a key press.
    if (key == Key::Unknown) {
        return;
    }
    Queued event{Queued::Kind::KeyDown};
    event.key = key;
    event.repeat = repeat;
    // Copied for each press, because later SDL events may change modifiers_ before the frame
    // applies this one.
    event.modifiers = modifiers_;
    queue_.push_back(event);
}

void InputSystem::InjectKeyDown(std::string_view keyName) {
    InjectKeyDown(KeyFromName(keyName));
}

void InputSystem::InjectKeyUp(Key key) {
    if (key == Key::Unknown) {
        return;
    }
    Queued event{Queued::Kind::KeyUp};
    event.key = key;
    queue_.push_back(event);
}

void InputSystem::InjectKeyUp(std::string_view keyName) {
    InjectKeyUp(KeyFromName(keyName));
}

void InputSystem::InjectText(std::string_view text) {
    Queued event{Queued::Kind::Text};
    event.text = std::string(text);
    queue_.push_back(std::move(event));
}

void InputSystem::InjectMouseWheel(float steps) {
    Queued event{Queued::Kind::Wheel};
    event.wheelSteps = steps;
    queue_.push_back(std::move(event));
}

// An index outside the list throws, so callers should stay below TouchCount(). The reference
// points into touches_ and should not be kept past the next OnFrameBegin.
const Touch& InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        throw std::out_of_range("touch index " + std::to_string(index) + " outside 0.." +
                                std::to_string(TouchCount() - 1));
    }
    return touches_[static_cast<size_t>(index)];
}

bool InputSystem::GetMouseButton(int button) const {
    return button >= 0 && button < 3 && mouseHeld_[button];
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && mouseDown_[button];
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && mouseUp_[button];
}

bool InputSystem::GetKey(std::string_view keyName) const {
    const Key key = KeyFromName(keyName);
    // Without this test a misspelt name would query Key::Unknown; it simply reads as not held.
    return key != Key::Unknown && GetKey(key);
}

bool InputSystem::GetKeyDown(std::string_view keyName) const {
    const Key key = KeyFromName(keyName);
    return key != Key::Unknown && GetKeyDown(key);
}

// Ended touches stay listed for the rest of their frame, so they are filtered out here. A tap
// lifted within its first frame still has phase Began and counts as held.
bool InputSystem::AnyInputHeld() const {
    if (!held_.empty() || mouseHeld_[0] || mouseHeld_[1] || mouseHeld_[2]) {
        return true;
    }
    return std::any_of(touches_.begin(), touches_.end(),
                       [](const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; });
}

Touch* InputSystem::FindTouch(int fingerId) {
    for (Touch& touch : touches_) {
        if (touch.fingerId == fingerId) {
            return &touch;
        }
    }
    return nullptr;
}

void InputSystem::StartTextInput() {
    // Requests are counted, so two users can overlap and SDL is switched on by the first only. The
    // count also rises without SDL video, which keeps starts and stops paired.
    if (textInputDepth_++ == 0 && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_StartTextInput();
    }
}

void InputSystem::StopTextInput() {
    // A stop without a matching start leaves the count at 0.
    if (textInputDepth_ > 0 && --textInputDepth_ == 0 && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_StopTextInput();
    }
}

void InputSystem::OnSceneUnload(World& world) {
    (void)world;
    // A field of the old scene that asked for text input is gone with it.
    if (textInputDepth_ > 0) {
        // Setting the count to 1 lets a single stop end text input however many starts were open.
        textInputDepth_ = 1;
        StopTextInput();
    }
}

// Applies one queued event to the frame's state. The phases and flags hold the outcome for the
// frame, while actions_ keeps each accepted pointer step in order, so several steps within one
// frame are not lost.
void InputSystem::Apply(const Queued& event) {
    switch (event.kind) {
    case Queued::Kind::PointerDown: {
        Touch* touch = FindTouch(event.id);
        if (touch != nullptr && touch->phase != TouchPhase::Ended && touch->phase != TouchPhase::Canceled) {
            break; // a second press of a finger that is down says nothing new
        }
        // Here the old touch has ended; removing it keeps finger ids unique in touches_, which
        // FindTouch relies on.
        if (touch != nullptr) {
            std::erase_if(touches_, [&event](const Touch& t) { return t.fingerId == event.id; });
        }
        touches_.push_back({event.id, event.position, {0.0f, 0.0f}, TouchPhase::Began});
        actions_.push_back({PointerAction::Kind::Down, event.id, event.position, 0});
        break;
    }
    case Queued::Kind::PointerMove: {
        // The mouse has no entry in touches_, so its moves change only the position and the action
        // list.
        if (event.id == kMousePointerId) {
            mousePosition_ = event.position;
            actions_.push_back({PointerAction::Kind::Move, kMousePointerId, event.position, 0});
            break;
        }
        Touch* touch = FindTouch(event.id);
        if (touch == nullptr || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) {
            break;
        }
        // Moves within a frame add up: going from x 10 to 14 and then 20 leaves a delta of 10 and
        // a position of 20.
        touch->deltaPosition += event.position - touch->position;
        touch->position = event.position;
        // A new touch stays Began even if it moves at once; otherwise the frame would not show the
        // press.
        if (touch->phase != TouchPhase::Began) {
            touch->phase = TouchPhase::Moved;
        }
        actions_.push_back({PointerAction::Kind::Move, event.id, event.position, 0});
        break;
    }
    case Queued::Kind::PointerUp: {
        Touch* touch = FindTouch(event.id);
        if (touch == nullptr || touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) {
            break;
        }
        touch->deltaPosition += event.position - touch->position;
        touch->position = event.position;
        // A tap shorter than a frame still shows as began in this frame and as ended in the next one.
        if (touch->phase == TouchPhase::Began) {
            endNextFrame_.push_back(event.id);
        } else {
            touch->phase = TouchPhase::Ended;
        }
        // The Up action is listed in this frame even when the phase change waits for the next.
        actions_.push_back({PointerAction::Kind::Up, event.id, event.position, 0});
        break;
    }
    case Queued::Kind::MouseDown:
    case Queued::Kind::MouseUp: {
        const bool down = event.kind == Queued::Kind::MouseDown;
        const size_t button = static_cast<size_t>(event.id);
        mousePosition_ = event.position;
        // A repeated press or release adds no second action, though the position above is still
        // updated.
        if (down == mouseHeld_[button]) {
            break;
        }
        // A click that starts and ends within one frame leaves both the down and the up flag set,
        // with the held flag false.
        mouseHeld_[button] = down;
        (down ? mouseDown_ : mouseUp_)[button] = true;
        actions_.push_back(
            {down ? PointerAction::Kind::Down : PointerAction::Kind::Up, kMousePointerId, event.position, event.id});
        break;
    }
    case Queued::Kind::KeyDown:
        modifiers_ = event.modifiers;
        keyPresses_.push_back(event.key);
        edits_.push_back({event.key, {}});
        // Auto-repeat adds to keyPresses_ and edits_ but not to pressed_, which takes a key only
        // when it goes from up to down.
        if (!event.repeat && !held_.contains(event.key)) {
            pressed_.insert(event.key);
        }
        held_.insert(event.key);
        break;
    case Queued::Kind::KeyUp:
        break; // handled in OnFrameBegin, which may hold it for one frame
    case Queued::Kind::Wheel:
        wheelSteps_ += event.wheelSteps;
        break;
    case Queued::Kind::Text:
        text_ += event.text;
        // Keys and text share one list in arrival order, so typing "a", Backspace, "b" can be
        // replayed correctly.
        edits_.push_back({Key::Unknown, event.text});
        break;
    }
}

void InputSystem::OnFrameBegin(World& world) {
    (void)world;
    // The order matters: touches that ended last frame are removed before endNextFrame_ marks new
    // ones as Ended, so each ending is visible for a full frame.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Touches count as Stationary until a move in this frame's queue says otherwise.
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {0.0f, 0.0f};
    }
    for (int id : endNextFrame_) {
        // The touch is looked up by id and skipped when it is no longer listed.
        if (Touch* touch = FindTouch(id)) {
            touch->phase = TouchPhase::Ended;
        }
    }
    endNextFrame_.clear();
    actions_.clear();
    pressed_.clear();
    released_.clear();
    keyPresses_.clear();
    edits_.clear();
    text_.clear();
    wheelSteps_ = 0.0f;
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);

    std::vector<Queued> queue;
    // The loop may push held-back releases into queue_, so it walks a separate vector. Those
    // releases then stand ahead of any input that arrives later.
    queue.swap(queue_);
    for (const Queued& event : queue) {
        if (event.kind == Queued::Kind::KeyUp) {
            // A key that went down in this very frame stays held for it, so that "is it held" sees short presses.
            if (pressed_.contains(event.key)) {
                // Pressed and released in frame N, a key reads as held in N and as released in N +
                // 1, since pressed_ is cleared in between.
                queue_.push_back(event);
            } else if (held_.erase(event.key) > 0) {
                // erase returns 0 for a key that was not held, so a stray release is not reported.
                released_.insert(event.key);
            }
            continue;
        }
        Apply(event);
    }
}

} // namespace engine
