/*
 * Keeps one on/off state in the settings store and applies it to the button's icon and the master
 * volume. OnStart restores the state, and SwitchSound flips it, storing the new value before
 * applying it.
 */
#include "audio/sound_on_off.h"

#include "engine/audio/audio_system.h"
#include "engine/scene/world.h"
#include "platform/services.h"

#include <limits>

namespace game {

namespace {

constexpr const char* kSoundOnKey = "SoundOn";
// Read back for a key that holds something other than an int, so that it counts as neither on nor off.
constexpr int kNotAnInt = std::numeric_limits<int>::min();

} // namespace

void SoundOnOff::OnStart() {
    platform::SettingsStore& settings = platform::Settings();
    if (!settings.HasKey(kSoundOnKey)) {
        // Stores the default as on, so the first SwitchSound finds 1 and turns the sound off.
        settings.SetInt(kSoundOnKey, 1);
        Apply(true);
        return;
    }
    const int stored = settings.GetInt(kSoundOnKey, kNotAnInt);
    if (stored == 1) {
        Apply(true);
    } else if (stored == 0) {
        Apply(false);
    }
}

void SoundOnOff::SwitchSound() {
    platform::SettingsStore& settings = platform::Settings();
    // A key missing at this point counts as off, so the switch turns the sound on.
    const int stored = settings.HasKey(kSoundOnKey) ? settings.GetInt(kSoundOnKey, kNotAnInt) : 0;
    if (stored == 1) {
        settings.SetInt(kSoundOnKey, 0);
        Apply(false);
    } else if (stored == 0) {
        settings.SetInt(kSoundOnKey, 1);
        Apply(true);
    }
}

void SoundOnOff::Apply(bool on) {
    if (targetRenderer) {
        targetRenderer->sprite = on ? soundOnSprite : soundOffSprite;
    }
    GetWorld().GetSystem<engine::AudioSystem>().SetMasterVolume(on ? 1.0f : 0.0f);
}

} // namespace game
