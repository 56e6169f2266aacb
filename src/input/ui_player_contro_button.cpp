/*
 * Translates pointer events on a button into tap, press and release calls on the linked player
 * handler. A finger taps on entering, presses on touching down and releases on leaving. The mouse
 * is fitted to the same pattern through mouseOn_, which is set while it counts as a finger on the
 * button. Events are dropped while the button is not interactable, and the calls do nothing while
 * no handler is linked.
 */
#include "input/ui_player_contro_button.h"

#include "core/color_manager.h"
#include "core/player_count_manager.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer_event_data.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace game {

bool IsMouseHeld(engine::World& world) {
    return world.GetSystem<engine::InputSystem>().GetMouseButton(0);
}

void UIPlayerControButton::OnStart() {
    auto* button = GetComponent<engine::Button>();
    // A Button may draw through a graphic on another object, so its target is tinted; the object's
    // own image is used only when there is no Button.
    engine::Graphic* graphic = button != nullptr ? button->TargetGraphic() : GetComponent<engine::Image>();
    if (auto* image = dynamic_cast<engine::Image*>(graphic)) {
        image->color = ColorManager::PlayerColor(playerID);
    }
    // Without a Button the reference stays empty, and AcceptsInput then refuses every event.
    myButton = button != nullptr ? button->RefTo(button) : engine::Ref<engine::Button>();
    if (PlayerCountManager::CurrentPlayerCount0To5() < playerID) {
        GetObject().SetActive(false);
    }
}

bool UIPlayerControButton::AcceptsInput() const {
    const engine::Button* button = myButton.Get();
    return button != nullptr && button->IsInteractable();
}

void UIPlayerControButton::Tap() {
    if (PlayerControlHandler* handler = myControlHandler.Get()) {
        handler->HandleTapInput();
    }
}

void UIPlayerControButton::Press() {
    if (PlayerControlHandler* handler = myControlHandler.Get()) {
        handler->HandlePressInput();
    }
}

void UIPlayerControButton::Release() {
    if (PlayerControlHandler* handler = myControlHandler.Get()) {
        handler->HandleReleaseInput();
    }
}

void UIPlayerControButton::OnPointerEnter(const engine::PointerEventData& event) {
    if (!AcceptsInput()) {
        return;
    }
    if (event.pointerId == engine::kMousePointerId) {
        // A mouse that merely hovers is not a finger on the glass.
        if (!IsMouseHeld(GetWorld())) {
            return;
        }
        mouseOn_ = true;
    }
    Tap();
}

void UIPlayerControButton::OnPointerDown(const engine::PointerEventData& event) {
    if (!AcceptsInput()) {
        return;
    }
    // A mouse that hovered in was ignored by OnPointerEnter, so its tap is made up for here. One
    // that was dragged in while held has mouseOn_ set and already tapped.
    if (event.pointerId == engine::kMousePointerId && !mouseOn_) {
        mouseOn_ = true;
        Tap();
    }
    Press();
}

void UIPlayerControButton::OnPointerExit(const engine::PointerEventData& event) {
    if (!AcceptsInput()) {
        return;
    }
    if (event.pointerId == engine::kMousePointerId) {
        // After a release on the button the flag is clear, so moving the mouse away does not
        // release a second time.
        if (!mouseOn_) {
            return;
        }
        mouseOn_ = false;
    }
    Release();
}

void UIPlayerControButton::OnPointerUp(const engine::PointerEventData& event) {
    // Fingers leave the button when they lift; the mouse stays over it, so its release stands for that exit.
    if (event.pointerId != engine::kMousePointerId || !mouseOn_ || !AcceptsInput()) {
        return;
    }
    // The flag is cleared before the handler runs, so the exit that follows later is ignored.
    mouseOn_ = false;
    Release();
}

} // namespace game
