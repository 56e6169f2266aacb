#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace game {

// Hides its object (an ad-related button) the moment ads are switched off, and in every later scene within its
// first check.
class DisableButtonIfAdsDisabled : public engine::Component {
public:
    void OnStart() override;
    void OnDestroy() override;

    void HandleAdsRemoved();

private:
    static constexpr float kCheckSeconds = 1.0f;

    engine::Routine CheckAdsSwitch();

    int subscription_ = 0;
};

} // namespace game
