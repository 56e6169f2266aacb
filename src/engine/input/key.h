#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

/// A keyboard key by the engine's own name, independent of the platform layer that reports it.
enum class Key : uint16_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadEnter,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    LeftGui,
    RightGui,
};

/// Modifier keys held at a key event, as bit flags.
enum KeyModifier : uint16_t {
    kModifierNone = 0,
    kModifierShift = 1 << 0,
    kModifierControl = 1 << 1,
    kModifierAlt = 1 << 2,
    kModifierGui = 1 << 3, ///< The Windows or Command key.
};

/// The key of a name ("Escape", "Return", "A", "Left", "Keypad 4", "F1"; also "Back" for escape), case-insensitive;
/// Key::Unknown for names it does not know.
Key KeyFromName(std::string_view name);

/// The name of a key, as KeyFromName reads it; "Unknown" for Key::Unknown.
std::string_view KeyName(Key key);

} // namespace engine
