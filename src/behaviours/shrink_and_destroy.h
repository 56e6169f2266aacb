#pragma once

// Shrinks an object to nothing and removes it; shrinking and removal run on separate clocks, so it may vanish before
// it has shrunk away.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace game {

class ShrinkAndDestroy : public engine::Component {
public:
    float timeToShrink = 3;
    float timeToDestoy = 3;

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Vec3 initialSize{1, 1, 1};
    float t = 0;
    float destroyT = 0;
};

} // namespace game
