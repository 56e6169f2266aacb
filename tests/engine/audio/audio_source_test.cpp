/*
 * Plays AudioSource components in a headless host and checks their timing, mixed level and error
 * handling. Sources come from scene JSON, clips are registered in memory under made-up paths, and
 * the host's steps move playback forward. Levels are measured by rendering a block from the silent
 * device, so the whole chain of source, mixer group and listener volume is covered. Field changes
 * need a frame step before a level is measured.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_voice.h"
#include "engine/engine_components.h"
#include "engine/host/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioClipAsset;
using engine::AudioSource;
using engine::AudioSystem;

// One channel holding one value, so the mixed output equals that value times the gain wherever
// playback stands. 2.0 s gives 96000 frames.
std::shared_ptr<const AudioClip> ConstantClip(double seconds, float value = 0.5f) {
    const auto frames = static_cast<size_t>(seconds * engine::kAudioSampleRate);
    return std::make_shared<AudioClip>("constant", std::vector<float>(frames, value), 1);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents(registry);
        NewHost();
    }
    // Destroys the old host before building the next one, which gives fresh mixer and listener
    // settings. The clips must be registered again because they belong to the audio system of that
    // host's world.
    void NewHost() {
        host.reset();
        host = std::make_unique<engine::HeadlessHost>(registry);
        audio().RegisterClip("test/tone.wav", ConstantClip(2.0));
        audio().RegisterClip("test/blip.wav", ConstantClip(0.25));
    }
    AudioSystem& audio() { return host->GetWorld().GetSystem<AudioSystem>(); }
    // The text in fields is pasted straight after the clip entry, so it must start with a comma,
    // as in , "loop": true.
    AudioSource& Source(const std::string& fields = "") {
        EXPECT_TRUE(host->LoadSceneJson(R"({"objects": [{"name": "Speaker", "components": [
            {"type": "AudioSource", "clip": "test/tone.wav")" +
                                        fields + "}]}]}"))
            << log.Errors();
        auto* source = host->GetWorld().FindFirst<AudioSource>();
        EXPECT_NE(source, nullptr);
        return *source;
    }
    // The last sample of a block the silent device mixes, once the gain ramp has settled.
    float MixedLevel() {
        // 4800 stereo frames are 0.1 s. Rendering that much leaves room for the gain ramp to
        // finish before the last sample is read.
        std::vector<float> out(2 * 4800);
        EXPECT_TRUE(audio().Device().Render(out));
        return out.back();
    }

    // The host is declared last and so destroyed first, while the registry it was built from still
    // exists.
    engine::Registry registry;
    engine::LogCapture log;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(AudioSourceTest, PlaysOnStartAndFollowsRealTimeWhateverTheTimeScale) {
    AudioSource& source = Source();
    EXPECT_TRUE(audio().Device().IsSilent());
    host->Step(1);
    ASSERT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.ClipLength(), 2.0, 1e-9);

    host->GetWorld().GetTime().timeScale = 0.0f;
    // With the first step this makes 60 frames, one second at 60 per second, although game time
    // stands still.
    host->Step(59);
    EXPECT_NEAR(source.PlaybackTime(), 1.0, 1e-3);

    // 1.9 s plus 0.2 s passes the clip's end at 2.0 s.
    source.SetPlaybackTime(1.9);
    host->StepSeconds(0.2);
    EXPECT_FALSE(source.IsPlaying()) << "a clip without loop ends by itself";
}

TEST_F(AudioSourceTest, LevelFollowsVolumeMuteGroupAndListener) {
    struct Case {
        const char* name;
        const char* fields;
        const char* parameter;
        float decibels;
        float masterVolume;
        float expected;
    };
    // The expected level is the clip's 0.5 times every gain on the way: volume 0.5 gives 0.25, and
    // a silent group, master or listener gives 0. A null parameter leaves the mixer at its
    // defaults.
    const Case cases[] = {
        {"full", "", nullptr, 0.0f, 1.0f, 0.5f},
        {"half volume", R"(, "volume": 0.5)", nullptr, 0.0f, 1.0f, 0.25f},
        {"muted", R"(, "mute": true)", nullptr, 0.0f, 1.0f, 0.0f},
        {"music group off", R"(, "outputAudioMixerGroup": "Music")", "MusicVolume", -90.0f, 1.0f, 0.0f},
        {"other group off", R"(, "outputAudioMixerGroup": "Sfx")", "MusicVolume", -90.0f, 1.0f, 0.5f},
        {"master off", R"(, "outputAudioMixerGroup": "Music")", "MasterVolume", -80.0f, 1.0f, 0.0f},
        {"listener silent", "", nullptr, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Mixer and listener settings would otherwise carry over from the previous case.
        NewHost();
        // Looping keeps the clip from running out while the level is measured.
        AudioSource& source = Source(std::string(R"(, "loop": true)") + c.fields);
        if (c.parameter != nullptr) {
            ASSERT_TRUE(audio().Mixer().SetFloat(c.parameter, c.decibels));
        }
        audio().SetMasterVolume(c.masterVolume);
        host->Step(1);
        ASSERT_TRUE(source.IsPlaying()) << c.name;
        EXPECT_NEAR(MixedLevel(), c.expected, 1e-3) << c.name;
    }
}

TEST_F(AudioSourceTest, FieldChangesReachTheSoundByTheEndOfTheFrame) {
    AudioSource& source = Source(R"(, "loop": true)");
    host->Step(1);
    source.volume = 0.5f;
    // The new volume is handed to the playing sound during the frame, so a step must come before
    // the measurement: 0.5 * 0.5 = 0.25.
    host->Step(1);
    EXPECT_NEAR(MixedLevel(), 0.25f, 1e-3);

    source.clip = AudioClipAsset{"test/blip.wav"};
    // Changing the clip shows at once, without a step, and playback does not resume until Play is
    // called.
    EXPECT_FALSE(source.IsPlaying()) << "a new clip stops the source";
    source.Play();
    EXPECT_NEAR(source.ClipLength(), 0.25, 1e-9);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheMainClipAlone) {
    AudioSource& source = Source(R"(, "playOnAwake": false)");
    host->Step(1);
    source.PlayOneShot(AudioClipAsset{"test/blip.wav"});
    source.PlayOneShot(AudioClipAsset{"test/blip.wav"}, 0.5f);
    // One-shots are counted apart from the main clip, so IsPlaying stays false while both sound.
    EXPECT_EQ(source.ActiveOneShots(), 2);
    EXPECT_FALSE(source.IsPlaying());
    // 0.3 s outlasts the 0.25 s clip, so both finish and leave the count.
    host->StepSeconds(0.3);
    EXPECT_EQ(source.ActiveOneShots(), 0);
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
    AudioSource& source = Source();
    host->Step(10);
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    // Ten frames had played, about 0.17 s, so a time near zero shows a restart rather than a
    // resume.
    EXPECT_LT(source.PlaybackTime(), 0.01);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsPlaybackWhileItStillCountsAsPlaying) {
    AudioSource& source = Source();
    host->Step(30);
    const double before = source.PlaybackTime();
    // Pausing stops the clock of the sound but not its state. The 30 paused frames add nothing,
    // and the 30 after them add 0.5 s.
    audio().SetPaused(true);
    host->Step(30);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.PlaybackTime(), before, 1e-9);
    audio().SetPaused(false);
    host->Step(30);
    EXPECT_NEAR(source.PlaybackTime(), before + 0.5, 1e-3);
}

TEST_F(AudioSourceTest, MissingFileWritesOneErrorAndPlaysSilence) {
    EXPECT_TRUE(host->LoadSceneJson(R"({"objects": [
        {"name": "A", "components": [{"type": "AudioSource", "clip": "sfx/no_such_sound.wav"}]},
        {"name": "B", "components": [{"type": "AudioSource", "clip": "sfx/no_such_sound.wav"}]}]})"));
    host->Step(2);
    // Two sources share the bad path but give one error, because the failed clip is cached after
    // the first attempt.
    EXPECT_EQ(log.ErrorCount(), 1u) << log.Errors();
    EXPECT_TRUE(log.ContainsSubstring("no_such_sound.wav"));
    for (AudioSource* source : host->GetWorld().FindAll<AudioSource>()) {
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(source->ClipLength(), 0.0);
    }
}

TEST_F(AudioSourceTest, SceneDataRejectsWrongClipAndUnknownGroup) {
    EXPECT_FALSE(host->LoadSceneJson(R"({"objects": [{"name": "A", "components": [
        {"type": "AudioSource", "clip": 3}]}]})"));
    // Removes the errors of the rejected scene, so the next check sees messages from the second
    // scene alone.
    log.Clear();
    AudioSource& source = Source(R"(, "outputAudioMixerGroup": "Voices")");
    host->Step(1);
    // An unknown group does not fail the load as a clip of the wrong type does; it is logged and
    // the source plays anyway.
    EXPECT_TRUE(log.ContainsSubstring("unknown mixer group 'Voices'")) << log.Errors();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, GeneratedSoundsAreFoundBeforeTheAssetFolder) {
#ifdef PARTY_GENERATED_SOUND_DIR
    const std::string generated = std::string(PARTY_GENERATED_SOUND_DIR) + "/sfx/score_1.wav";
    // The macro can be defined before the sounds have been built. Skipping returns from the test,
    // so the checks below do not run either.
    if (!std::filesystem::exists(generated)) {
        GTEST_SKIP() << "sounds not generated in this build";
    }
    EXPECT_EQ(audio().ResolveClipPath("sfx/score_1.wav"), generated);
    EXPECT_GT(audio().LoadClip(AudioClipAsset{"sfx/score_1.wav"})->Length(), 0.0);
#endif
    // A path without a generated file falls back to the asset root, whether or not the file exists
    // there.
    EXPECT_EQ(audio().ResolveClipPath("sfx/not_generated.wav"),
              (std::filesystem::path(host->GetWorld().AssetRoot()) / "sfx/not_generated.wav").string());
    // An asset without a path gives null, so callers must tell "no clip" apart from an empty clip.
    EXPECT_EQ(audio().LoadClip(AudioClipAsset{}), nullptr);
}

} // namespace
