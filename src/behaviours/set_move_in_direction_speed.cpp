/*
 * Runs through the world's movers once on start and overwrites the speed of those whose object's
 * tag equals gameObjectTag exactly.
 */
#include "behaviours/set_move_in_direction_speed.h"

#include "behaviours/move_in_direction.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace game {

void SetMoveInDirectionSpeed::OnStart() {
    for (MoveInDirection* mover : GetWorld().FindAllIncludingTemplates<MoveInDirection>()) {
        if (mover->GetObject().tag == gameObjectTag) {
            mover->speed = newSpeed;
        }
    }
}

} // namespace game
