/*
 * Plays on-screen buttons and joysticks from held keys by calling their pointer handlers directly.
 * Each frame OnFrameBegin clears the seen marks in held_, lets DriveButtons and DriveJoysticks
 * compare the keys with those entries and send presses, drags or releases, and then has
 * ReleaseUnseen drop the entries left unconfirmed. An entry stands for a control that has been
 * pressed and not yet let go, which is why a key held over many frames presses its control only
 * once.
 */
#include "input/keyboard_seats.h"

#include "engine/input/input_system.h"
#include "engine/input/pointer_event_data.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "input/ui_player_contro_button.h"
#include "input/ui_player_control_joystick.h"

#include <algorithm>
#include <map>

namespace game {

namespace {

// Pointer ids of keyboard-driven presses, far from real fingers and the mouse.
constexpr int kKeyboardPointerBase = 9000;

// The id depends on the player alone, so playerID 2 uses 9002 for buttons and joysticks alike.
engine::PointerEventData KeyPointer(int playerID, engine::Vec2 position) {
    engine::PointerEventData data;
    data.pointerId = kKeyboardPointerBase + playerID;
    data.position = position;
    data.pressPosition = position;
    return data;
}

// Scales the direction by half the rectangle's size, so in a rectangle 200 wide (1, 0) lands 100
// right of the centre, on the edge. Without an image or its rectangle the result is the screen
// origin.
engine::Vec2 JoystickPoint(const UIPlayerControlJoystick& joystick, engine::Vec2 direction) {
    const auto* background = joystick.GetComponent<engine::Image>();
    const engine::RectTransform* area = background != nullptr ? background->GetRectTransform() : nullptr;
    if (area == nullptr) {
        return {0.0f, 0.0f};
    }
    const engine::Rect rect = area->GetRect();
    const engine::Vec2 local = rect.Centre() + direction * engine::Vec2(rect.w * 0.5f, rect.h * 0.5f);
    return area->LocalToScreen().Apply(local);
}

} // namespace

// Rows are indexed directly by playerID, so callers must first reject values outside 0 to 5.
const std::array<SeatKeys, 6>& KeyboardSeats::DefaultKeys() {
    static const std::array<SeatKeys, 6> keys{{
        {engine::Key::A, engine::Key::D, engine::Key::W, engine::Key::S},
        {engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down},
        {engine::Key::J, engine::Key::L, engine::Key::I, engine::Key::K},
        {engine::Key::F, engine::Key::H, engine::Key::T, engine::Key::G},
        {engine::Key::Keypad4, engine::Key::Keypad6, engine::Key::Keypad8, engine::Key::Keypad5},
        {engine::Key::Delete, engine::Key::PageDown, engine::Key::Home, engine::Key::End},
    }};
    return keys;
}

KeyboardSeats::KeyboardSeats(engine::World&) {}

// The pointer leads into held_ and must not be used after an entry is added or erased.
KeyboardSeats::Held* KeyboardSeats::Find(const engine::Component* control) {
    for (Held& entry : held_) {
        if (entry.control.Get() == control) {
            return &entry;
        }
    }
    return nullptr;
}

void KeyboardSeats::OnFrameBegin(engine::World& world) {
    if (!enabled_) {
        return;
    }
    // This has to come before the two drivers, since ReleaseUnseen erases whatever they leave
    // unmarked.
    for (Held& entry : held_) {
        entry.seen = false;
    }
    DriveButtons(world);
    DriveJoysticks(world);
    ReleaseUnseen();
}

void KeyboardSeats::DriveButtons(engine::World& world) {
    const auto& input = world.GetSystem<engine::InputSystem>();
    // Buttons are grouped by player first, because the keys' meaning depends on how many buttons a
    // player has.
    std::map<int, std::vector<UIPlayerControButton*>> byPlayer;
    for (UIPlayerControButton* button : world.FindAll<UIPlayerControButton>()) {
        if (button->playerID >= 0 && button->playerID < 6) {
            byPlayer[button->playerID].push_back(button);
        }
    }
    for (auto& [playerID, buttons] : byPlayer) {
        // Control IDs 4, 1 and 2 put left on 1, right on 2 and up on 4; equal IDs keep the order
        // FindAll gave.
        std::stable_sort(buttons.begin(), buttons.end(),
                         [](const auto* a, const auto* b) { return a->controlID < b->controlID; });
        const SeatKeys& keys = DefaultKeys()[static_cast<size_t>(playerID)];
        for (size_t i = 0; i < buttons.size(); ++i) {
            // Stays false for a fourth or later button, so no key reaches those.
            bool down = false;
            if (buttons.size() == 1) {
                down = input.GetKey(keys.left) || input.GetKey(keys.right) || input.GetKey(keys.up);
            } else if (i == 0) {
                down = input.GetKey(keys.left);
            } else if (i == 1) {
                down = input.GetKey(keys.right);
            } else if (i == 2) {
                down = input.GetKey(keys.up);
            }
            UIPlayerControButton* button = buttons[i];
            Held* entry = Find(button);
            const auto* rect = button->GetComponent<engine::RectTransform>();
            const engine::Vec2 centre = rect != nullptr ? rect->ScreenBounds().Centre() : engine::Vec2(0.0f, 0.0f);
            if (down && entry == nullptr) {
                const engine::PointerEventData data = KeyPointer(playerID, centre);
                button->OnPointerEnter(data);
                button->OnPointerDown(data);
                // The entry starts as seen so that ReleaseUnseen keeps it this frame; without it
                // the next frame would press the button again.
                held_.push_back({engine::Ref<engine::Component>(button), playerID, {0.0f, 0.0f}, true});
            } else if (!down && entry != nullptr) {
                button->OnPointerExit(KeyPointer(playerID, centre));
                // An emptied reference no longer matches in Find and makes ReleaseUnseen erase the
                // entry at the end of this frame.
                entry->control = engine::Ref<engine::Component>();
            } else if (entry != nullptr) {
                entry->seen = true;
            }
        }
    }
}

void KeyboardSeats::DriveJoysticks(engine::World& world) {
    const auto& input = world.GetSystem<engine::InputSystem>();
    for (UIPlayerControlJoystick* joystick : world.FindAll<UIPlayerControlJoystick>()) {
        const int playerID = joystick->playerID;
        if (playerID < 0 || playerID >= 6) {
            continue;
        }
        const SeatKeys& keys = DefaultKeys()[static_cast<size_t>(playerID)];
        // Opposite keys cancel out, so left and right held together count as no push sideways.
        engine::Vec2 direction{static_cast<float>(input.GetKey(keys.right)) -
                                   static_cast<float>(input.GetKey(keys.left)),
                               static_cast<float>(input.GetKey(keys.up)) - static_cast<float>(input.GetKey(keys.down))};
        // Brings diagonals to length 1, so right and up give about (0.71, 0.71) instead of (1, 1).
        // The check avoids dividing by zero when no key is held.
        if (glm::length(direction) > 0.0f) {
            direction = glm::normalize(direction);
        }
        Held* entry = Find(joystick);
        const bool down = glm::length(direction) > 0.0f;
        if (down && entry == nullptr) {
            const engine::PointerEventData data = KeyPointer(playerID, JoystickPoint(*joystick, direction));
            joystick->OnPointerEnter(data);
            joystick->OnPointerDown(data);
            held_.push_back({engine::Ref<engine::Component>(joystick), playerID, direction, true});
        } else if (down && entry != nullptr) {
            entry->seen = true;
            // A drag goes out only when the set of held keys changes the direction; an unchanged
            // one just keeps its entry alive.
            if (entry->direction != direction) {
                entry->direction = direction;
                joystick->OnDrag(KeyPointer(playerID, JoystickPoint(*joystick, direction)));
            }
        } else if (!down && entry != nullptr) {
            // The current direction is already zero here, so the stored one is used to let go
            // where the stick was last held instead of at its centre.
            const engine::PointerEventData data = KeyPointer(playerID, JoystickPoint(*joystick, entry->direction));
            joystick->OnPointerUp(data);
            joystick->OnPointerExit(data);
            entry->control = engine::Ref<engine::Component>();
        }
    }
}

void KeyboardSeats::ReleaseUnseen() {
    // A control that went away (deactivated, destroyed) while its key was held is simply forgotten.
    std::erase_if(held_, [](const Held& entry) { return !entry.seen || entry.control.Get() == nullptr; });
}

// The entries refer to controls of the scene being unloaded, so they are dropped without sending
// release events.
void KeyboardSeats::OnSceneUnload(engine::World&) {
    held_.clear();
}

} // namespace game
