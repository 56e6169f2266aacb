/*
 * Tests the two settings buttons, one for the master volume and one for a mixer parameter, in a
 * headless host with fake platform services. Each button takes its state from a stored integer
 * when its first frame runs, and SwitchSound() flips that integer along with the volume and the
 * sprite. The fake settings and analytics outlive the host, so building a new host stands for
 * restarting the app. A stored value other than 0 or 1 is left alone by both buttons.
 */
#include "audio/register_audio.h"
#include "audio/sound_on_off.h"
#include "audio/sound_on_off_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/engine_components.h"
#include "engine/host/headless_host.h"
#include "engine/ui/graphic.h"
#include "platform/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using game::SoundOnOff;
using game::SoundOnOffMixer;

class SoundSwitchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents(registry);
        game::RegisterAudio(registry);
        Launch();
    }
    // A fresh app start on the same settings store.
    void Launch() {
        host.reset();
        host = std::make_unique<engine::HeadlessHost>(registry);
        // Both pointers refer to components owned by the old host and would dangle after the
        // reset.
        image = nullptr;
        text = nullptr;
    }
    engine::AudioSystem& audio() { return host->GetWorld().GetSystem<engine::AudioSystem>(); }
    float MusicDecibels() {
        float value = 0.0f;
        // An unknown parameter name records a failure and yields 0, which is also the parameter's
        // starting value.
        EXPECT_TRUE(audio().Mixer().GetFloat("MusicVolume", value));
        return value;
    }
    // The fields are filled in before the step because the switch applies the stored state on its
    // first frame. The returned reference is good until the next Launch().
    SoundOnOff& AddSoundSwitch() {
        engine::Object& button = host->GetWorld().CreateObject("SoundButton");
        image = button.AddComponent<engine::Image>();
        auto* sound = button.AddComponent<SoundOnOff>();
        sound->targetRenderer = engine::Ref<engine::Image>(image);
        sound->soundOnSprite = "sprites/sound_on.svg";
        sound->soundOffSprite = "sprites/sound_off.svg";
        host->Step(1);
        return *sound;
    }
    SoundOnOffMixer& AddMusicSwitch() {
        engine::Object& button = host->GetWorld().CreateObject("MusicButton");
        // Overwrites the pointer set by AddSoundSwitch(), so image is whichever button was added
        // last.
        image = button.AddComponent<engine::Image>();
        text = button.AddComponent<engine::Text>();
        auto* music = button.AddComponent<SoundOnOffMixer>();
        music->myMixer.name = engine::AudioSystem::kMainMixerName;
        music->targetImage = engine::Ref<engine::Image>(image);
        music->targetText = engine::Ref<engine::Text>(text);
        music->soundOnSprite = "sprites/music_on.svg";
        music->soundOffSprite = "sprites/music_off.svg";
        host->Step(1);
        return *music;
    }

    // Declared first and so destroyed last: the services are still in place while the host is torn
    // down.
    platform::ScopedFakeServices fakes;
    engine::Registry registry;
    engine::LogCapture log;
    std::unique_ptr<engine::HeadlessHost> host;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(SoundSwitchesTest, SoundSwitchStartsFromTheStoredValue) {
    struct Case {
        std::optional<int> stored;
        int storedAfter;
        const char* sprite;
        float masterVolume;
    };
    // An absent value counts as on and is written back as 1. The 7 is neither state, so the
    // setting, the empty sprite and the volume all stay as they were.
    const Case cases[] = {
        {std::nullopt, 1, "sprites/sound_on.svg", 1.0f},
        {1, 1, "sprites/sound_on.svg", 1.0f},
        {0, 0, "sprites/sound_off.svg", 0.0f},
        {7, 7, "", 0.5f},
    };
    for (const Case& c : cases) {
        const std::string label = c.stored ? std::to_string(*c.stored) : "absent";
        fakes.settings.DeleteAll();
        if (c.stored) {
            fakes.settings.SetInt("SoundOn", *c.stored);
        }
        Launch();
        // Neither on nor off, so that a switch which leaves the volume alone can be told from one
        // that sets it to 1 or 0.
        audio().SetMasterVolume(0.5f);
        AddSoundSwitch();
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(fakes.settings.GetInt("SoundOn", -1), c.storedAfter) << label;
        EXPECT_EQ(image->sprite, c.sprite) << label;
        EXPECT_FLOAT_EQ(audio().MasterVolume(), c.masterVolume) << label;
    }
}

TEST_F(SoundSwitchesTest, SoundSwitchFlipsAndIsRememberedAcrossLaunches) {
    SoundOnOff& sound = AddSoundSwitch();
    sound.SwitchSound();
    EXPECT_EQ(fakes.settings.GetInt("SoundOn", -1), 0);
    EXPECT_EQ(image->sprite, "sprites/sound_off.svg");
    EXPECT_FLOAT_EQ(audio().MasterVolume(), 0.0f);

    Launch();
    SoundOnOff& again = AddSoundSwitch();
    // The new host has its own audio system, so the mute must come from the stored 0.
    EXPECT_FLOAT_EQ(audio().MasterVolume(), 0.0f);
    again.SwitchSound();
    EXPECT_EQ(fakes.settings.GetInt("SoundOn", -1), 1);
    EXPECT_FLOAT_EQ(audio().MasterVolume(), 1.0f);

    // Changed behind the switch's back: SwitchSound() goes by the store and not by a remembered
    // state, so it does nothing and the sprite stays on.
    fakes.settings.SetInt("SoundOn", 3);
    again.SwitchSound();
    EXPECT_EQ(fakes.settings.GetInt("SoundOn", -1), 3);
    EXPECT_EQ(image->sprite, "sprites/sound_on.svg");
}

TEST_F(SoundSwitchesTest, MusicSwitchTurnsOnAtFirstStartAndReportsEachSwitch) {
    SoundOnOffMixer& music = AddMusicSwitch();
    // The logged 0 is the mixer's value before the switch acts; turning on then sets the parameter
    // to 1 decibel, not back to 0.
    EXPECT_TRUE(log.Contains("sound variable: MusicVolume, 0"));
    EXPECT_TRUE(log.Contains("Sound/Music On"));
    EXPECT_EQ(fakes.settings.GetInt("MusicOn", -1), 1);
    EXPECT_FLOAT_EQ(MusicDecibels(), 1.0f);
    EXPECT_EQ(text->text, "Music on");
    EXPECT_EQ(image->sprite, "sprites/music_on.svg");
    EXPECT_EQ(fakes.analytics.Count("soundOnOff"), 0u) << "starting is not a switch";

    music.SwitchSound();
    EXPECT_TRUE(log.Contains("Switch Sound/Music"));
    EXPECT_EQ(fakes.settings.GetInt("MusicOn", -1), 0);
    EXPECT_FLOAT_EQ(MusicDecibels(), engine::kSilentDecibels);
    // The gain must be exactly zero, so the off level counts as full silence and not as very quiet
    // music.
    EXPECT_FLOAT_EQ(audio().Mixer().EffectiveGain(audio().Mixer().FindGroup("Music")), 0.0f);
    EXPECT_EQ(text->text, "Music off");
    EXPECT_EQ(image->sprite, "sprites/music_off.svg");
    ASSERT_NE(fakes.analytics.Last("soundOnOff"), nullptr);
    EXPECT_EQ(fakes.analytics.Last("soundOnOff")->values, (platform::AnalyticsValues{{"MusicVolume", "Off"}}));

    Launch();
    SoundOnOffMixer& again = AddMusicSwitch();
    EXPECT_TRUE(log.Contains("sound variable: MusicVolume, 0"));
    EXPECT_EQ(text->text, "Music off") << "the choice outlives the app";
    again.SwitchSound();
    EXPECT_EQ(fakes.analytics.Last("soundOnOff")->values, (platform::AnalyticsValues{{"MusicVolume", "On"}}));
    // The fake analytics span both launches: one event for off and one for on, with none for the
    // two starts.
    EXPECT_EQ(fakes.analytics.Count("soundOnOff"), 2u);
}

TEST_F(SoundSwitchesTest, MusicSwitchWithAnotherKeyAndParameterOrAStrangeValue) {
    fakes.settings.SetInt("SfxOn", 0);
    engine::Object& button = host->GetWorld().CreateObject("SfxButton");
    // No image or text is bound here, so starting and switching must also work with empty
    // references.
    auto* sfx = button.AddComponent<SoundOnOffMixer>();
    sfx->myMixer.name = engine::AudioSystem::kMainMixerName;
    sfx->variableNameOnMixer = "SfxVolume";
    sfx->savedSettingVariable = "SfxOn";
    host->Step(1);
    float value = 0.0f;
    ASSERT_TRUE(audio().Mixer().GetFloat("SfxVolume", value));
    EXPECT_FLOAT_EQ(value, engine::kSilentDecibels);
    // The other parameter still has its starting 0, so the switch touched just the one it names.
    EXPECT_FLOAT_EQ(MusicDecibels(), 0.0f);
    sfx->SwitchSound();
    EXPECT_EQ(fakes.analytics.Last("soundOnOff")->values, (platform::AnalyticsValues{{"SfxVolume", "On"}}));

    fakes.settings.SetInt("MusicOn", 5);
    SoundOnOffMixer& music = AddMusicSwitch();
    music.SwitchSound();
    EXPECT_EQ(fakes.settings.GetInt("MusicOn", -1), 5);
    EXPECT_EQ(text->text, "");
    EXPECT_FLOAT_EQ(MusicDecibels(), 0.0f);
    // The single event is from the effects switch above; a switch that refuses a strange value
    // reports nothing.
    EXPECT_EQ(fakes.analytics.Count("soundOnOff"), 1u);
}

TEST_F(SoundSwitchesTest, SceneDataNamesOnlyTheGamesMixer) {
    EXPECT_TRUE(host->LoadSceneJson(R"({"objects": [{"name": "B", "components": [
        {"type": "SoundOnOffMixer", "myMixer": "Main"}]}]})"))
        << log.Errors();
    // The same scene with a mixer name the game does not have: the load as a whole returns false,
    // so a misspelt name shows up at load time and not when the button is pressed.
    EXPECT_FALSE(host->LoadSceneJson(R"({"objects": [{"name": "B", "components": [
        {"type": "SoundOnOffMixer", "myMixer": "Effects"}]}]})"));
}

} // namespace
