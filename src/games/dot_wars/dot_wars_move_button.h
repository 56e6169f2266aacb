#pragma once

#include "engine/physics/physics_layers.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class DotWars_Building;

// A send control of a building: it points along its x axis at the neighbour it serves, found on start with a ray,
// and on a touch (any player's) sends a third of its building's dots there, if the building has an owner.
class DotWars_MoveButton : public engine::Component {
public:
    /// How far the ray looks for the neighbour, world units.
    static constexpr float kNeighbourRay = 50.0f;

    engine::Ref<DotWars_Building> myBuilding;
    engine::Ref<DotWars_Building> targetBuilding;
    engine::LayerMask buildingLayerForAutoFind = engine::PhysicsLayers::kDefaultRaycastLayers;
    engine::Ref<engine::Object> dotSpawnPosition;

    void OnStart() override;

    /// The control's action: the own building sends a third of its dots to the neighbour.
    void SendDotsToTarget();
    /// Looks for the neighbour along the x axis (done on start).
    void FindTargetBuilding();
};

} // namespace game
