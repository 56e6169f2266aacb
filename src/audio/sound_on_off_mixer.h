#pragma once

// The menu button that switches one group of the audio mixer (the music, by default) on or off through an exposed
// mixer parameter, keeps the choice in the settings store, shows it with an icon and a label, and reports every
// switch to the analytics service.

#include "engine/audio/audio_assets.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/graphic.h"

#include <string>

namespace game {

class SoundOnOffMixer : public engine::Component {
public:
    engine::AudioMixerAsset myMixer;
    std::string variableNameOnMixer = "MusicVolume";
    std::string savedSettingVariable = "MusicOn";
    engine::Ref<engine::Image> targetImage;
    std::string soundOnSprite;
    std::string soundOffSprite;
    engine::Ref<engine::Text> targetText;
    std::string onText = "Music on";
    std::string offText = "Music off";

    void OnStart() override;
    void TurnOn();
    void TurnOff();
    /// Flips the stored state and sends "soundOnOff"; a stored value other than 0 or 1 changes nothing.
    void SwitchSound();

private:
    void Show(bool on, float decibels);
};

} // namespace game
