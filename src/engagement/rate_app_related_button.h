#pragma once

#include "engine/scene/component.h"

namespace game {

// Hands the rate panel's button presses to the live rate-the-app manager; does nothing while none is live.
class RateAppRelatedButton : public engine::Component {
public:
    void RateAppButtonClick();
    void RateLaterButtonClick();
    void RateNeverButtonClick();
    void MovePanelOut();
    // The menu's own rate button and the panel's rate answer reach the app-wide managers through these, since
    // scene data cannot name objects of another file.
    void ShowRatePanel();
    void ShowStoreWebsite();
};

} // namespace game
