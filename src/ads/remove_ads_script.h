#pragma once

#include "engine/scene/component.h"

namespace game {

// The ads-off button's actions: ads off for good, or no interstitial for some hours.
class RemoveAdsScript : public engine::Component {
public:
    void RemoveAdsNow();
    void RemoveAdsForHours(int hours);
};

} // namespace game
