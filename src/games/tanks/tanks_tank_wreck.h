#pragma once

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace game {

// Leaves an explosion where a tank is knocked out: the tank's health switches its object off at zero, and that is
// the moment the effect is cloned.
class Tanks_TankWreck : public engine::Component {
public:
    engine::Prefab explosionTemplate;

    void OnDisable() override;
};

} // namespace game
