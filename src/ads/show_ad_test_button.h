#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Button;
}

namespace game {

// A developer's button that asks the scheduler for an interstitial.
class ShowAdTestButton : public engine::Component {
public:
    void OnStart() override;

    void ShowAd();

private:
    engine::Ref<engine::Button> myButton;
};

} // namespace game
