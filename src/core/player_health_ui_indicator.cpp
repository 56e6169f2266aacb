#include "core/player_health_ui_indicator.h"

#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace game {

void PlayerHealthUIIndicator::OnStart() {
    if (auto* image = GetComponent<engine::Image>()) {
        indicatorImage = image->RefTo(image);
    }
    if (canFindHealthInParent) {
        PlayerHealth* found = GetObject().GetComponentInParent<PlayerHealth>();
        myHealth = found != nullptr ? found->RefTo(found) : engine::Ref<PlayerHealth>();
    }
    if (PlayerHealth* health = myHealth.Get()) {
        // The event list cannot drop a single listener, so the callback holds a weak reference and goes quiet once
        // this bar is destroyed.
        engine::Ref<PlayerHealthUIIndicator> self = RefTo(this);
        health->onDamageTaken.AddListener([self] {
            if (PlayerHealthUIIndicator* bar = self.Get()) {
                bar->UpdateHealthIndicator();
            }
        });
    }
}

void PlayerHealthUIIndicator::UpdateHealthIndicator() {
    engine::Image* image = indicatorImage.Get();
    const PlayerHealth* health = myHealth.Get();
    if (image == nullptr || health == nullptr) {
        return;
    }
    image->fillAmount = health->GetHealthPercentage();
}

} // namespace game
