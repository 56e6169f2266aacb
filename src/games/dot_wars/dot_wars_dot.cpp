#include "games/dot_wars/dot_wars_dot.h"

#include "core/player_id.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "games/dot_wars/dot_wars_building.h"

namespace game {

void DotWars_Dot::OnUpdate() {
    const engine::Object* goal = target.Get();
    if (goal == nullptr) {
        // Nothing left to fly to: a dot without a target would drift forever.
        GetWorld().Destroy(GetObject());
        return;
    }
    engine::Transform& transform = GetTransform();
    const engine::Vec3 position = transform.Position();
    engine::Vec3 towards = goal->GetTransform().Position() - position;
    towards.z = 0;
    const float distance = glm::length(towards);
    if (distance <= 1e-5f) {
        return;
    }
    const float step = moveSpeed * GetTime().deltaTime;
    transform.SetPosition(position + towards / distance * step);
}

void DotWars_Dot::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Object* goal = target.Get();
    // Buildings on the way and other dots are flown through; only the target counts.
    if (goal == nullptr || &other.GetObject() != goal || GetObject().IsDestroyed()) {
        return;
    }
    auto* building = goal->GetComponent<DotWars_Building>();
    if (building == nullptr) {
        return;
    }
    const auto* id = GetComponent<PlayerID>();
    ArriveAt(*building, id != nullptr ? id->myID : -1);
    target = engine::Ref<engine::Object>();
    GetWorld().Destroy(GetObject());
}

void DotWars_Dot::ArriveAt(DotWars_Building& building, int ownerID) {
    if (building.buildingPlayerID == ownerID) {
        building.IncreaseDotAmount(1); // arrivals are not held back by the capacity
        return;
    }
    if (building.DecreaseDotAmount(1) <= 0) {
        building.PlayerTakeControl(ownerID);
    }
}

} // namespace game
