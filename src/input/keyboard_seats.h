#pragma once

#include "engine/core/math.h"
#include "engine/input/key.h"
#include "engine/scene/handle.h"
#include "engine/scene/world_system.h"

#include <array>
#include <vector>

namespace engine {
class Component;
}

namespace game {

/// The four keys of one seat on a desktop keyboard.
struct SeatKeys {
    engine::Key left;
    engine::Key right;
    engine::Key up;
    engine::Key down;
};

// Lets people at a desktop play the on-screen controls from the keyboard, one key group per seat. Keys act on the
// seat's real buttons and joysticks as a finger would (enter and press, drag, release and exit), so the controls'
// lock and handlers apply unchanged. A player with one button presses it with any of his keys; with two, left and
// right press the first and second by control ID (up the third); a joystick points where the held keys point.
class KeyboardSeats : public engine::WorldSystem {
public:
    /// Seat 1 W A S D, seat 2 the arrow keys, seat 3 I J K L, seat 4 T F G H, seat 5 keypad 8 4 5 6, seat 6 Home
    /// Delete End Page Down (up, left, down, right).
    static const std::array<SeatKeys, 6>& DefaultKeys();

    explicit KeyboardSeats(engine::World& world);

    /// Off by default in tests; the desktop app switches it on.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

    void OnFrameBegin(engine::World& world) override;
    void OnSceneUnload(engine::World& world) override;
    int Order() const override { return -850; }

private:
    struct Held {
        engine::Ref<engine::Component> control;
        int playerID = 0;
        engine::Vec2 direction{0.0f, 0.0f};
        bool seen = false;
    };

    Held* Find(const engine::Component* control);
    void DriveButtons(engine::World& world);
    void DriveJoysticks(engine::World& world);
    void ReleaseUnseen();

    std::vector<Held> held_;
    bool enabled_ = false;
};

} // namespace game
