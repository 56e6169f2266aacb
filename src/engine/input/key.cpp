/*
 * Converts between Key values and their text names through one table indexed by the key's numeric
 * value. Reading a name tries a few aliases first and then scans the table, while writing a name
 * is a direct lookup, so both directions depend on the table keeping the enum's order.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

namespace {

// One name per key, in the order of the enum; names match the ones players and scene files already use.
constexpr std::array<std::string_view, static_cast<size_t>(Key::RightGui) + 1> kNames = {
    "Unknown",   "A",        "B",         "C",          "D",           "E",         "F",          "G",
    "H",         "I",        "J",         "K",          "L",           "M",         "N",          "O",
    "P",         "Q",        "R",         "S",          "T",           "U",         "V",          "W",
    "X",         "Y",        "Z",         "0",          "1",           "2",         "3",          "4",
    "5",         "6",        "7",         "8",          "9",           "Keypad 0",  "Keypad 1",   "Keypad 2",
    "Keypad 3",  "Keypad 4", "Keypad 5",  "Keypad 6",   "Keypad 7",    "Keypad 8",  "Keypad 9",   "Keypad Enter",
    "F1",        "F2",       "F3",        "F4",         "F5",          "F6",        "F7",         "F8",
    "F9",        "F10",      "F11",       "F12",        "Left",        "Right",     "Up",         "Down",
    "Home",      "End",      "PageUp",    "PageDown",   "Insert",      "Delete",    "Backspace",  "Tab",
    "Return",    "Escape",   "Space",     "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt",
    "Right Alt", "Left GUI", "Right GUI",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast to unsigned char matters because tolower is undefined for negative values other
        // than EOF, which plain char can hold for non-ASCII bytes.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

Key KeyFromName(std::string_view name) {
    // The Android back button reaches games as the escape key.
    if (SameIgnoringCase(name, "Back") || SameIgnoringCase(name, "AC_Back") || SameIgnoringCase(name, "AC Back")) {
        return Key::Escape;
    }
    // Aliases work one way only: "Enter" reads as Key::Return, but KeyName gives "Return" back.
    if (SameIgnoringCase(name, "Enter")) {
        return Key::Return;
    }
    // The matching index is the key itself: "escape" matches entry 73, which is Key::Escape. Entry
    // 0 is skipped since a failed search returns Key::Unknown anyway.
    for (size_t i = 1; i < kNames.size(); ++i) {
        if (SameIgnoringCase(name, kNames[i])) {
            return static_cast<Key>(i);
        }
    }
    return Key::Unknown;
}

std::string_view KeyName(Key key) {
    const auto index = static_cast<size_t>(key);
    // A value past the table, possible through a cast, yields "Unknown" instead of reading out of
    // bounds.
    return index < kNames.size() ? kNames[index] : kNames[0];
}

} // namespace engine
