#pragma once

// Lays out the direct children of an object on concentric circles around it: circle i has radius 3 (i + 1) times
// the distance factor, and each circle takes the same number of children at whole-degree steps.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class PlaceChildrenInCircles : public engine::Component {
public:
    int circleCount = 2;
    float distanceFactor = 1;

    void OnStart() override;

    /// Places the children taken on start; leftovers of the integer division keep their places.
    void PlaceInCircles();

private:
    std::vector<engine::Ref<engine::Object>> myChildren;
};

} // namespace game
