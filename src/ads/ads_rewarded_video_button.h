#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "engine/scene/handle.h"

namespace engine {
class Button;
}

namespace game {

// A button that plays a rewarded video (video network first, then the primary one) and hands the outcome to its
// event lists; it is interactable only while a video is ready. With ads switched off it grants the reward at once.
class AdsRewardedVideoButton : public engine::Component {
public:
    engine::EventList videoCompletedEvents;
    engine::EventList videoSkippedEvents;
    engine::EventList videoFailedEvents;

    void OnStart() override;
    void OnUpdate() override;

    void PlayVideo();
    void SetNewVideoRewardEvent(const engine::EventList& otherEvents);

private:
    engine::Ref<engine::Button> myButton;
};

} // namespace game
