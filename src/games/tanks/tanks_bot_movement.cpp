/*
 * The bot drives by writing an input direction into the tank's movement component, which keeps
 * applying it each fixed step until the next pick. A countdown in the update triggers the picks,
 * and each one rebuilds the list of active rivals, so tanks that have gone inactive drop out.
 */
#include "games/tanks/tanks_bot_movement.h"

#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "games/tanks/tanks_tank_movement.h"
#include "input/player_joystick_control_handler.h"

namespace game {

void Tanks_BotMovement::OnStart() {
    myMovement = GetComponent<Tanks_TankMovement>();
    movement = myMovement;
    otherMovements.clear();
    if (Tanks_TankMovement* own = movement.Get()) {
        // The movement component ignores its input while this flag is off.
        own->isMoving = true;
    }
    // Gives a first heading straight away; the countdown starts at 4, so the next pick follows
    // about four seconds later.
    SwitchDirection();
}

void Tanks_BotMovement::OnUpdate() {
    directionTimeLeft -= GetTime().deltaTime;
    if (directionTimeLeft <= 0) {
        directionTimeLeft = engine::Random::Range(minDirectionTime, maxDirectionTime);
        SwitchDirection();
    }
}

void Tanks_BotMovement::SwitchDirection() {
    Tanks_TankMovement* own = myMovement.Get();
    if (own == nullptr) {
        return;
    }
    // With a handler in place, the tank's fixed update could overwrite the bot's input with the
    // joystick's.
    own->joystickControlHandler = nullptr;

    otherMovements.clear();
    for (Tanks_TankMovement* other : GetWorld().FindAll<Tanks_TankMovement>()) {
        if (other != own && other->GetObject().ActiveInHierarchy()) {
            otherMovements.emplace_back(other);
        }
    }
    if (otherMovements.empty()) {
        // With no rival left the tank keeps its last input.
        return;
    }
    // Used as an index, this relies on the integer Range leaving out its upper end.
    const int index = engine::Random::Range(0, static_cast<int>(otherMovements.size()));
    const engine::Transform& chosen = otherMovements[static_cast<size_t>(index)]->GetTransform();
    engine::Vec3 input;
    if (HeadingAcrossLineOfTravel(GetTransform().Position(), chosen, input)) {
        own->SetInputDirection(input);
    }
}

bool Tanks_BotMovement::HeadingAcrossLineOfTravel(const engine::Vec3& ownPosition, const engine::Transform& chosen,
                                                  engine::Vec3& input) {
    const engine::Vec3 ahead = chosen.Position() + chosen.Forward() * kLineOfTravelReach;
    const engine::Vec3 behind = chosen.Position() - chosen.Forward() * kLineOfTravelReach;
    // For a tank at z = 8 facing +z the points are z = 18 and z = -2, so the one behind it is
    // taken.
    const engine::Vec3 destination = glm::length(ahead) < glm::length(behind) ? ahead : behind;

    const engine::Vec3 v = destination - ownPosition;
    // World z goes into the input's y and height is dropped: (3, 1, 4) becomes (3, 4, 0), and
    // after division by 5, (0.6, 0.8, 0).
    const engine::Vec3 flat(v.x, v.z, 0.0f);
    const float length = glm::length(flat);
    // Standing exactly on the destination leaves no direction to take; the current heading stays.
    if (length <= 1e-6f) {
        return false;
    }
    input = flat / length;
    return true;
}

} // namespace game
