#pragma once

#include "core/player_health.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Image;
}

namespace game {

// A health bar: a filled UI image that shows the fraction of health left after every hit of its PlayerHealth.
class PlayerHealthUIIndicator : public engine::Component {
public:
    engine::Ref<PlayerHealth> myHealth;
    bool canFindHealthInParent = true;

    void OnStart() override;

    /// Sets the bar's fill to the health fraction.
    void UpdateHealthIndicator();

private:
    engine::Ref<engine::Image> indicatorImage;
};

} // namespace game
