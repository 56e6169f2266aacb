#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "input/player_control_handler.h"

namespace engine {
class Button;
class World;
} // namespace engine

namespace game {

// One on-screen button of a player, in his colour at his seat: every finger that comes over it, presses it or leaves
// it is forwarded to the player's handler with the same player and control ID, while the button is interactable.
// The desktop mouse plays like one finger: it counts only while its button is held, and letting go releases.
class UIPlayerControButton : public engine::Component {
public:
    int playerID = 0;
    int controlID = 0;
    engine::Ref<PlayerControlHandler> myControlHandler;

    void OnStart() override;
    void OnPointerEnter(const engine::PointerEventData& event) override;
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerExit(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

    /// True when the button would pass events on now: interactable and started.
    bool AcceptsInput() const;

private:
    void Tap();
    void Press();
    void Release();

    engine::Ref<engine::Button> myButton;
    bool mouseOn_ = false;
};

/// True while the primary mouse button is held (the desktop mouse then counts as a finger on the controls).
bool IsMouseHeld(engine::World& world);

} // namespace game
