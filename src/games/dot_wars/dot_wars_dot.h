#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

// One dot on its way from a building to another: it flies straight at the target's current position and counts
// only there, adding to a building of its owner's colour and taking from any other, which it captures at zero.
class DotWars_Dot : public engine::Component {
public:
    float moveSpeed = 3;
    /// The building object it flies to.
    engine::Ref<engine::Object> target;

    void OnUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// What a dot of ownerID does to the building it reaches (also for tests and tools): adds or takes one dot.
    static void ArriveAt(class DotWars_Building& building, int ownerID);
};

} // namespace game
