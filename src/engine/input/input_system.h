#pragma once

#include "engine/core/math.h"
#include "engine/input/key.h"
#include "engine/input/pointer_event_data.h"
#include "engine/scene/world_system.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

union SDL_Event;

namespace engine {

/// Stage of a finger in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen as seen in the current frame.
struct Touch {
    int fingerId = 0;               ///< Small stable id while the finger stays down (0 and up).
    Vec2 position{0.0f, 0.0f};      ///< Output pixels, y down.
    Vec2 deltaPosition{0.0f, 0.0f}; ///< Movement since the previous frame.
    TouchPhase phase = TouchPhase::Began;
};

/// One editing happening of the current frame: a key press (auto-repeats included) or typed text, in arrival order.
struct TextEdit {
    Key key = Key::Unknown; ///< The key, or Key::Unknown for typed text.
    std::string text;       ///< Typed text (UTF-8), empty for a key.
};

/// One pointer happening of the current frame, in the order it arrived; the user-interface event system replays them.
struct PointerAction {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    int pointerId = -1;        ///< -1 for the mouse, else the finger id.
    Vec2 position{0.0f, 0.0f}; ///< Output pixels, y down.
    int button = 0;            ///< Mouse button 0 left, 1 right, 2 middle; 0 for fingers.
};

/// Collects SDL (or injected) input events and turns them, at the start of each frame, into the state that game
/// code queries: touches with phases, mouse buttons, keys held or pressed this frame, and text typed. Positions are
/// output pixels with y down; window points are scaled by the display scale for high-DPI windows.
class InputSystem : public WorldSystem {
public:
    explicit InputSystem(World& world);

    /// Queues one SDL event for the next frame (mouse, finger, key and text events; others are ignored). Key codes
    /// become engine Keys here; keys the engine has no name for are ignored.
    void HandleEvent(const SDL_Event& event);
    /// Size of the output in pixels (finger positions arrive as fractions of it) and pixels per window point.
    void SetWindowMetrics(Vec2 outputSize, float displayScale);
    /// Output size in pixels.
    Vec2 OutputSize() const { return outputSize_; }

    /// Queues a press of a pointer at output pixel x, y: id -1 is the left mouse button, others are fingers.
    void InjectPointerDown(int pointerId, float x, float y);
    /// Queues a move of a pointer (the mouse may move without a press).
    void InjectPointerMove(int pointerId, float x, float y);
    /// Queues the release of a pointer at x, y.
    void InjectPointerUp(int pointerId, float x, float y);
    /// Queues a press of another mouse button (1 right, 2 middle) at x, y.
    void InjectMouseButton(int button, bool down, float x, float y);
    /// Queues a key going down; repeat marks auto-repeat.
    void InjectKeyDown(Key key, bool repeat = false);
    /// Queues a key going down by name ("Escape", "Return", "A", see KeyFromName); unknown names are ignored.
    void InjectKeyDown(std::string_view keyName);
    /// Queues a key going up.
    void InjectKeyUp(Key key);
    void InjectKeyUp(std::string_view keyName);
    /// Queues typed text (UTF-8).
    void InjectText(std::string_view text);
    /// Queues mouse-wheel steps; positive turns away from the user (scroll up).
    void InjectMouseWheel(float steps);

    /// Fingers of this frame in the order they first touched; ended fingers are listed one last frame.
    const std::vector<Touch>& Touches() const { return touches_; }
    /// Number of fingers listed this frame.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// Finger at index; throws std::out_of_range outside 0..TouchCount()-1.
    const Touch& GetTouch(int index) const;

    /// Mouse position in output pixels.
    Vec2 MousePosition() const { return mousePosition_; }
    /// Mouse-wheel steps turned this frame; positive turns away from the user (scroll up).
    float MouseWheelSteps() const { return wheelSteps_; }
    /// True while mouse button (0 left, 1 right, 2 middle) is held.
    bool GetMouseButton(int button) const;
    /// True in the frame the button went down.
    bool GetMouseButtonDown(int button) const;
    /// True in the frame the button went up.
    bool GetMouseButtonUp(int button) const;

    /// True while the key is held (true on every frame it stays down).
    bool GetKey(Key key) const { return held_.contains(key); }
    /// By key name (see KeyFromName); false for unknown names.
    bool GetKey(std::string_view keyName) const;
    /// True in the frame the key went down (auto-repeat excluded).
    bool GetKeyDown(Key key) const { return pressed_.contains(key); }
    bool GetKeyDown(std::string_view keyName) const;
    /// True in the frame the key went up.
    bool GetKeyUp(Key key) const { return released_.contains(key); }
    /// True while any key, mouse button or finger is down.
    bool AnyInputHeld() const;
    /// Keys that went down this frame in order, auto-repeats included (text editing).
    const std::vector<Key>& KeyPresses() const { return keyPresses_; }
    /// Modifier keys held at the last key event (KeyModifier flags).
    uint16_t KeyModifiers() const { return modifiers_; }
    /// Text typed this frame (UTF-8).
    const std::string& InputString() const { return text_; }
    /// Key presses and typed text of this frame in arrival order (text fields).
    const std::vector<TextEdit>& TextEdits() const { return edits_; }
    /// Pointer happenings of this frame in arrival order.
    const std::vector<PointerAction>& PointerActions() const { return actions_; }

    /// Asks the platform for text events (shows the on-screen keyboard on phones); counted, so nested calls pair up.
    void StartTextInput();
    /// Ends a StartTextInput.
    void StopTextInput();

    void OnFrameBegin(World& world) override;
    void OnSceneUnload(World& world) override;
    int Order() const override { return -1000; }

private:
    struct Queued {
        enum class Kind { PointerDown, PointerMove, PointerUp, MouseDown, MouseUp, KeyDown, KeyUp, Text, Wheel };
        Queued(Kind k, int i = 0, Vec2 p = {0.0f, 0.0f}) : kind(k), id(i), position(p) {}
        Kind kind;
        int id = 0;
        Vec2 position{0.0f, 0.0f};
        Key key = Key::Unknown;
        bool repeat = false;
        uint16_t modifiers = 0;
        std::string text;
        float wheelSteps = 0.0f;
    };
    struct Finger {
        int64_t sdlId = 0;
        int fingerId = 0;
    };

    int FingerIdFor(int64_t sdlFinger, bool create);
    void ReleaseFinger(int64_t sdlFinger);
    Touch* FindTouch(int fingerId);
    void Apply(const Queued& event);

    Vec2 outputSize_{1920.0f, 1080.0f};
    float displayScale_ = 1.0f;
    std::vector<Queued> queue_;
    std::vector<Touch> touches_;
    std::vector<int> endNextFrame_;
    std::vector<Finger> fingers_;
    std::vector<PointerAction> actions_;
    Vec2 mousePosition_{0.0f, 0.0f};
    float wheelSteps_ = 0.0f;
    bool mouseHeld_[3] = {false, false, false};
    bool mouseDown_[3] = {false, false, false};
    bool mouseUp_[3] = {false, false, false};
    std::unordered_set<Key> held_;
    std::unordered_set<Key> pressed_;
    std::unordered_set<Key> released_;
    std::vector<Key> keyPresses_;
    uint16_t modifiers_ = 0;
    std::string text_;
    std::vector<TextEdit> edits_;
    int textInputDepth_ = 0;
};

} // namespace engine
