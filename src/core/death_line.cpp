/*
 * Asks the world to destroy any object that enters its trigger, 2D or 3D, without checking tag or
 * components.
 */
#include "core/death_line.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/collider3d.h"
#include "engine/scene/world.h"

namespace game {

void DeathLine::OnTriggerEnter2D(engine::Collider2D& other) {
    GetWorld().Destroy(other.GetObject());
}

void DeathLine::OnTriggerEnter(engine::Collider3D& other) {
    GetWorld().Destroy(other.GetObject());
}

} // namespace game
