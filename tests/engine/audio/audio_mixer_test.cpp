/*
 * Checks the mixer's volume arithmetic and its tree of groups. Exposed parameters hold decibels
 * for one group, and a group's effective gain is its own gain multiplied by those of its parents.
 * Out-of-range levels are clamped, while unknown names and NaN are refused without changing
 * anything.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::AudioMixer;

// The gain is 10^(dB / 20), so -40 dB gives 0.01. Both ends are held: -80 dB and below count as
// silence, and 35 dB gives the same gain of 10 as 20 dB.
TEST(AudioMixer, DecibelsConvertToGainAndBack) {
    struct Case {
        float decibels;
        float gain;
    };
    const Case cases[] = {{0.0f, 1.0f},   {-6.0206f, 0.5f}, {20.0f, 10.0f}, {-40.0f, 0.01f},
                          {-80.0f, 0.0f}, {-90.0f, 0.0f},   {35.0f, 10.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::DecibelsToGain(c.decibels), c.gain, 1e-4f) << c.decibels << " dB";
    }
    EXPECT_EQ(engine::DecibelsToGain(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_NEAR(engine::GainToDecibels(0.5f), -6.0206f, 1e-3f);
    // Zero and negative gains have no logarithm, so they map to the silent floor.
    EXPECT_EQ(engine::GainToDecibels(0.0f), engine::kSilentDecibels);
    EXPECT_EQ(engine::GainToDecibels(-1.0f), engine::kSilentDecibels);
    EXPECT_EQ(engine::GainToDecibels(1000.0f), engine::kMaxDecibels);
}

TEST(AudioMixer, ExposedParametersDriveTheirGroupAndItsChildren) {
    AudioMixer mixer;
    const int master = mixer.FindGroup("Master");
    const int music = mixer.FindGroup("Music");
    const int sfx = mixer.FindGroup("Sfx");
    ASSERT_NE(music, AudioMixer::kNoGroup);

    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -90.0f));
    float value = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, engine::kSilentDecibels) << "values below the silent floor are held at it";
    EXPECT_EQ(mixer.EffectiveGain(music), 0.0f);
    EXPECT_EQ(mixer.EffectiveGain(sfx), 1.0f);

    EXPECT_TRUE(mixer.SetFloat("MusicVolume", 1.0f));
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -6.0206f));
    EXPECT_NEAR(mixer.EffectiveGain(master), 0.5f, 1e-4f);
    // The parent's 0.5 times the group's own 10^(1 / 20), about 1.122, gives roughly 0.561.
    EXPECT_NEAR(mixer.EffectiveGain(music), 0.5f * engine::DecibelsToGain(1.0f), 1e-4f);
    EXPECT_NEAR(mixer.EffectiveGain(sfx), 0.5f, 1e-4f);
    // No group means gain 1, even while the master is at half.
    EXPECT_EQ(mixer.EffectiveGain(AudioMixer::kNoGroup), 1.0f);
}

TEST(AudioMixer, UnknownNamesAndBadValuesChangeNothing) {
    AudioMixer mixer;
    float value = 42.0f;
    EXPECT_FALSE(mixer.GetFloat("musicvolume", value));
    // A failed read leaves the caller's variable alone, so a default set beforehand survives.
    // Names are case-sensitive.
    EXPECT_EQ(value, 42.0f);
    EXPECT_FALSE(mixer.SetFloat("Nope", 0.0f));
    EXPECT_FALSE(mixer.SetFloat("SfxVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(mixer.GetFloat("SfxVolume", value));
    EXPECT_EQ(value, 0.0f);

    const int voices = mixer.AddGroup("Voices", mixer.FindGroup("Sfx"));
    // The parent passed here is ignored. If it replaced "Sfx", silencing "Sfx" below would no
    // longer reach "Voices".
    EXPECT_EQ(mixer.AddGroup("Voices", AudioMixer::kNoGroup), voices) << "a taken name returns the existing group";
    EXPECT_TRUE(mixer.ExposeParameter("VoiceVolume", voices));
    EXPECT_FALSE(mixer.ExposeParameter("VoiceVolume", voices));
    EXPECT_TRUE(mixer.SetFloat("SfxVolume", -80.0f));
    EXPECT_EQ(mixer.EffectiveGain(voices), 0.0f) << "a silent parent silences its children";
}

} // namespace
