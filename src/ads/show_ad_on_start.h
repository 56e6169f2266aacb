#pragma once

#include "engine/scene/component.h"

namespace game {

// Asks for an interstitial when its scene starts; the scheduler shows one only when ads are on, the next-ad date
// has come and an ad is ready.
class ShowAdOnStart : public engine::Component {
public:
    void OnStart() override;
};

} // namespace game
