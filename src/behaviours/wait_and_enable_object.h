#pragma once

// Switches a set of objects on after a delay; the delay may run in real time so that it also passes while the game
// is frozen (a start countdown, a pause panel).

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

#include <vector>

namespace game {

class WaitAndEnableObject : public engine::Component {
public:
    float waitingTime = 0;
    std::vector<engine::Ref<engine::Object>> objectsToEnable;
    bool useRealtime = false;

    void OnStart() override;

private:
    engine::Routine WaitAndEnable();
};

} // namespace game
