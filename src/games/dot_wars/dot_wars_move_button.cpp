/*
 * Links a send control to two buildings and passes its sends on. On start it takes the building
 * above it in the object tree as its own and casts a ray along its x axis for the neighbour. A
 * send reads both references and leaves the work to the own building.
 */
#include "games/dot_wars/dot_wars_move_button.h"

#include "engine/physics/physics2d_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/dot_wars/dot_wars_building.h"

namespace game {

void DotWars_MoveButton::OnStart() {
    myBuilding = engine::Ref<DotWars_Building>(GetObject().GetComponentInParent<DotWars_Building>());
    FindTargetBuilding();
}

void DotWars_MoveButton::FindTargetBuilding() {
    const engine::Transform& transform = GetTransform();
    const engine::Vec3 origin = transform.Position();
    const engine::Vec3 along = transform.Right();
    auto& physics = GetWorld().GetSystem<engine::Physics2DSystem>();
    const engine::RaycastHit2D hit = physics.Raycast(engine::Vec2(origin.x, origin.y), engine::Vec2(along.x, along.y),
                                                     kNeighbourRay, buildingLayerForAutoFind);
    // A hit on an object without a building gives null, just like no hit, and the control then
    // sends nothing.
    targetBuilding = engine::Ref<DotWars_Building>(
        hit.collider != nullptr ? hit.collider->GetObject().GetComponent<DotWars_Building>() : nullptr);
}

void DotWars_MoveButton::SendDotsToTarget() {
    DotWars_Building* building = myBuilding.Get();
    DotWars_Building* target = targetBuilding.Get();
    // A neutral building sends nothing, and a control without a neighbour sends nowhere.
    if (building == nullptr || target == nullptr || building->buildingPlayerID < 0) {
        return;
    }
    // Without a spawn object the dots start from the control itself.
    const engine::Object* spawn = dotSpawnPosition.Get();
    const engine::Vec3 from = spawn != nullptr ? spawn->GetTransform().Position() : GetTransform().Position();
    building->SendAThirdToTarget(target, from);
}

} // namespace game
