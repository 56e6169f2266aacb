/*
 * Turns a finger or held mouse on a joystick image into a direction vector and moves the knob to
 * show it. Pointer events set the direction and the held state, and OnUpdate reports the hold to
 * the linked handler frame by frame. isBeingMoved connects the two: entering, pressing and
 * dragging set it, leaving and lifting clear it. Input is accepted only with an interactable
 * Button on the same object.
 */
#include "input/ui_player_control_joystick.h"

#include "core/player_count_manager.h"
#include "engine/core/log.h"
#include "engine/input/pointer_event_data.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "input/ui_player_contro_button.h"

namespace game {

void UIPlayerControlJoystick::OnStart() {
    const auto& children = GetTransform().Children();
    // The knob has to be the first child; without an image there, the direction still works but no
    // knob moves.
    if (!children.empty()) {
        if (auto* knob = children.front()->GetObject().GetComponent<engine::Image>()) {
            joystickImg = knob->RefTo(knob);
        }
    }
    if (auto* background = GetComponent<engine::Image>()) {
        backgroundImg = background->RefTo(background);
    }
    if (auto* button = GetComponent<engine::Button>()) {
        myButton = button->RefTo(button);
    }
    if (PlayerCountManager::CurrentPlayerCount0To5() < playerID) {
        GetObject().SetActive(false);
    }
}

bool UIPlayerControlJoystick::AcceptsInput() const {
    const engine::Button* button = myButton.Get();
    return button != nullptr && button->IsInteractable();
}

void UIPlayerControlJoystick::OnUpdate() {
    if (!isBeingMoved) {
        return;
    }
    if (!AcceptsInput()) {
        // Locked under a thumb (the match ended): the lift will be ignored, so the stick lets go now.
        EndHold();
        return;
    }
    if (PlayerJoystickControlHandler* handler = myControlHandler.Get()) {
        // Drag events run each frame even when the finger rests, because OnDrag only stores a new
        // direction.
        handler->HandleDragInput();
    }
}

void UIPlayerControlJoystick::OnPointerEnter(const engine::PointerEventData& event) {
    // A mouse that merely hovers is not a thumb resting on the stick.
    if (!AcceptsInput() || (event.pointerId == engine::kMousePointerId && !IsMouseHeld(GetWorld()))) {
        return;
    }
    // Entering starts the hold, but the direction stays as it was until a press or drag supplies a
    // position.
    isBeingMoved = true;
    if (PlayerJoystickControlHandler* handler = myControlHandler.Get()) {
        handler->HandleTapInput();
    }
}

void UIPlayerControlJoystick::OnPointerDown(const engine::PointerEventData& event) {
    if (!AcceptsInput()) {
        return;
    }
    isBeingMoved = true;
    // The direction is computed before the handler is called, so its drag events already read the
    // new inputVector.
    UpdateInputFromScreenPoint(event.position);
    if (PlayerJoystickControlHandler* handler = myControlHandler.Get()) {
        handler->HandleDragInput();
    }
    engine::Log::Info(GetObject().name + "Game Object Clicked");
}

void UIPlayerControlJoystick::OnDrag(const engine::PointerEventData& event) {
    if (!AcceptsInput()) {
        return;
    }
    UpdateInputFromScreenPoint(event.position);
}

void UIPlayerControlJoystick::OnPointerExit(const engine::PointerEventData&) {
    if (!AcceptsInput()) {
        return;
    }
    // Leaving pauses the drag calls without a release. A drag that continues outside sets the flag
    // again, so a thumb may slide past the edge and still steer.
    isBeingMoved = false;
}

void UIPlayerControlJoystick::OnPointerUp(const engine::PointerEventData&) {
    if (!AcceptsInput()) {
        return;
    }
    EndHold();
}

void UIPlayerControlJoystick::EndHold() {
    // Clearing the flag also keeps OnUpdate from ending the same hold again in the next frame when
    // the stick is locked.
    isBeingMoved = false;
    if (PlayerJoystickControlHandler* handler = myControlHandler.Get()) {
        handler->HandleReleaseInput();
    }
}

void UIPlayerControlJoystick::UpdateInputFromScreenPoint(engine::Vec2 screenPoint) {
    hasMoved = true;
    isBeingMoved = true;
    const engine::Image* background = backgroundImg.Get();
    const engine::RectTransform* area = background != nullptr ? background->GetRectTransform() : nullptr;
    if (area == nullptr) {
        return;
    }
    engine::Vec2 local{0.0f, 0.0f};
    // A point that cannot be mapped onto the background leaves direction and knob unchanged.
    if (!engine::ScreenPointToLocalPointInRectangle(*area, screenPoint, local)) {
        return;
    }
    const engine::Vec2 size = area->Size();
    // A collapsed background has no area to scale by; the direction keeps its last value.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    const float u = local.x / size.x;
    const float v = local.y / size.y;
    // Doubling makes half the background's size a full tilt. On a 200 by 200 background without
    // offsets, a local point of (50, 0) gives u = 0.25 and a vector of (0.5, 0, 0).
    inputVector = engine::Vec3(2.0f * u + xOffset, 2.0f * v + yOffset, 0.0f);
    // Shorter vectors keep their length, so a half tilt reads as half strength. A corner point of
    // (1, 1) is cut to about (0.71, 0.71), which keeps diagonals from being stronger than straight
    // directions.
    if (glm::length(inputVector) > 1.0f) {
        inputVector = glm::normalize(inputVector);
    }
    if (const engine::Image* knob = joystickImg.Get()) {
        if (engine::RectTransform* knobRect = knob->GetRectTransform()) {
            // A full tilt shifts the knob by a quarter of the background's size: 50 on a width of
            // 200, and 25 for an x of 0.5. It therefore travels half as far as the finger.
            knobRect->anchoredPosition = engine::Vec2(inputVector.x * size.x / 4.0f, inputVector.y * size.y / 4.0f);
        }
    }
}

} // namespace game
