#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Object;
}

namespace game {

// The simpler rate prompt: counts the starts of its scene and switches a panel on once there were enough, until
// the player chose to rate.
class RateAppCounterCanvas : public engine::Component {
public:
    engine::Ref<engine::Object> panelToActivate;
    int firstShowCount = 4;
    int showLaterCount = 10;

    void OnStart() override;

    void SetAppWasRatedTrue();
    void ResetAppRateCounter();
};

} // namespace game
