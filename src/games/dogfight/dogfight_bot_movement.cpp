/*
 * Steers a plane through the same input a joystick would otherwise fill. A countdown in OnUpdate
 * calls SwitchDirection, which lists the other active planes afresh, picks one and passes its
 * transform to the heading calculation shared with the tanks' bot. Between switches, or when no
 * other plane is left, the last input stays in force.
 */
#include "games/dogfight/dogfight_bot_movement.h"

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "games/dogfight/dogfight_player_movement.h"
#include "games/tanks/tanks_bot_movement.h"
#include "input/player_joystick_control_handler.h"

namespace game {

void Dogfight_BotMovement::OnStart() {
    myMovement = GetComponent<Dogfight_PlayerMovement>();
    movement = myMovement;
    otherMovements.clear();
    if (Dogfight_PlayerMovement* own = movement.Get()) {
        own->isMoving = true;
    }
    SwitchDirection();
}

void Dogfight_BotMovement::OnUpdate() {
    directionTimeLeft -= GetTime().deltaTime;
    if (directionTimeLeft <= 0) {
        directionTimeLeft = engine::Random::Range(minDirectionTime, maxDirectionTime);
        SwitchDirection();
    }
}

void Dogfight_BotMovement::SwitchDirection() {
    Dogfight_PlayerMovement* own = myMovement.Get();
    if (own == nullptr) {
        return;
    }
    // Emptied at every switch, because ReadJoystick would otherwise overwrite the bot's input at
    // the next physics step, and the plane's own OnStart fills an empty handler again.
    own->joystickControlHandler = nullptr;

    otherMovements.clear();
    for (Dogfight_PlayerMovement* other : GetWorld().FindAll<Dogfight_PlayerMovement>()) {
        if (other != own && other->GetObject().ActiveInHierarchy()) {
            otherMovements.emplace_back(other);
        }
    }
    if (otherMovements.empty()) {
        return;
    }
    const int index = engine::Random::Range(0, static_cast<int>(otherMovements.size()));
    engine::Vec3 input;
    if (Tanks_BotMovement::HeadingAcrossLineOfTravel(
            GetTransform().Position(), otherMovements[static_cast<size_t>(index)]->GetTransform(), input)) {
        own->SetInputDirection(input);
    }
}

} // namespace game
