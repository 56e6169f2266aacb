#pragma once

#include "engine/scene/component.h"

namespace game {

// Switches ads back on: banners and interstitials are allowed again from the next request.
class RestoreAds : public engine::Component {
public:
    void RestoreAdsNow();
};

} // namespace game
