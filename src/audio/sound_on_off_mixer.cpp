/*
 * Restores a stored on/off state at start and flips it on request. TurnOn and TurnOff store the
 * state and pass it to Show, which updates icon, mixer parameter and label.
 */
#include "audio/sound_on_off_mixer.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "platform/services.h"

#include <limits>

namespace game {

namespace {

// 1 dB above the group's own level when on; -90 dB is below the mixer's silence threshold when off.
constexpr float kOnDecibels = 1.0f;
constexpr float kOffDecibels = -90.0f;
// Stands for a stored value that is not an int, so it matches neither 0 nor 1.
constexpr int kNotAnInt = std::numeric_limits<int>::min();

// The absent value covers a missing key only; both callers pass 1, so a first run counts as on.
int StoredState(const std::string& key, int absent) {
    const platform::SettingsStore& settings = platform::Settings();
    return settings.HasKey(key) ? settings.GetInt(key, kNotAnInt) : absent;
}

} // namespace

void SoundOnOffMixer::OnStart() {
    engine::Log::Info("sound variable: " + variableNameOnMixer + ", " +
                      std::to_string(platform::Settings().GetInt(savedSettingVariable, 0)));
    const int stored = StoredState(savedSettingVariable, 1);
    if (stored == 1) {
        // Also writes the setting, so a missing key holds 1 after the first start.
        TurnOn();
    } else if (stored == 0) {
        TurnOff();
    }
}

void SoundOnOffMixer::TurnOn() {
    engine::Log::Info("Sound/Music On");
    platform::Settings().SetInt(savedSettingVariable, 1);
    Show(true, kOnDecibels);
}

void SoundOnOffMixer::TurnOff() {
    engine::Log::Info("Sound/Music Off");
    platform::Settings().SetInt(savedSettingVariable, 0);
    Show(false, kOffDecibels);
}

void SoundOnOffMixer::SwitchSound() {
    engine::Log::Info("Switch Sound/Music");
    const int stored = StoredState(savedSettingVariable, 1);
    std::string state;
    if (stored == 1) {
        TurnOff();
        state = "Off";
    } else if (stored == 0) {
        TurnOn();
        state = "On";
    } else {
        // Leaves before the event, so only a real change is reported.
        return;
    }
    platform::GetAnalytics().CustomEvent("soundOnOff", {{variableNameOnMixer, state}});
}

// Image, mixer and label are each optional; a missing one does not hold up the others.
void SoundOnOffMixer::Show(bool on, float decibels) {
    if (targetImage) {
        targetImage->sprite = on ? soundOnSprite : soundOffSprite;
    }
    if (engine::AudioMixer* mixer = GetWorld().GetSystem<engine::AudioSystem>().FindMixer(myMixer)) {
        if (!mixer->SetFloat(variableNameOnMixer, decibels)) {
            engine::Log::Error("audio mixer has no exposed parameter '" + variableNameOnMixer + "'");
        }
    }
    if (targetText) {
        targetText->SetText(on ? onText : offText);
    }
}

} // namespace game
