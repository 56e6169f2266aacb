#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "platform/ad_networks.h"

namespace engine {
class Text;
}

namespace game {

// Shows the scheduler's banner when its scene starts (retrying every 5 seconds until the request is made), or takes
// a banner left over from an earlier scene down.
class BannerAdManager : public engine::Component {
public:
    bool showBanner = false;
    platform::AdPosition bannerPosition = platform::AdPosition::Top;
    engine::Ref<engine::Text> debugText;

    void OnStart() override;

    /// True once a banner request was made.
    bool HasShownBanner() const { return hasShownBanner; }

private:
    static constexpr float kRetrySeconds = 5.0f;

    engine::Routine KeepTryingToShowBanner();
    void WriteDebug(const char* text);

    bool hasShownBanner = false;
};

} // namespace game
