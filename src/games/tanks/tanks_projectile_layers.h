#pragma once

#include "engine/scene/component.h"

#include <vector>

namespace game {

// Sets up the arena's collision rules for shells: shells fly through each other and through power-ups, so a
// crossing volley or a pick-up in the line of fire does not swallow them. The rules are undone with the scene.
class Tanks_ProjectileLayers : public engine::Component {
public:
    int projectileLayer = 8;
    std::vector<int> passThroughLayers{8, 9};

    void OnCreate() override;
    void OnDestroy() override;

private:
    void Apply(bool ignore);
};

} // namespace game
