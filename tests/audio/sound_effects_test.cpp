/*
 * Exercises three small audio components in a headless host: random pitch, a delayed one-shot and
 * a random clip choice. Scenes are built from component JSON, and random behaviour is checked by
 * loading many copies of one object and looking at the spread. Timing checks step the host with
 * the time scale at 0 and at 1, to show which clock a component follows.
 */
#include "audio/pitch_variation.h"
#include "audio/register_audio.h"
#include "audio/select_random_audio_clip.h"
#include "audio/wait_and_play_sound.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/engine_components.h"
#include "engine/host/headless_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::AudioSource;

class SoundEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents(registry);
        game::RegisterAudio(registry);
        host = std::make_unique<engine::HeadlessHost>(registry);
        auto& audio = host->GetWorld().GetSystem<engine::AudioSystem>();
        for (const char* name : {"test/a.wav", "test/b.wav", "test/c.wav"}) {
            // One second long at one channel, which the one-shot test relies on to see a sound
            // end.
            audio.RegisterClip(
                name, std::make_shared<engine::AudioClip>(name, std::vector<float>(engine::kAudioSampleRate, 0.1f), 1));
        }
    }
    void Load(const std::string& components, int copies = 1) {
        std::string json = R"({"objects": [)";
        for (int i = 0; i < copies; ++i) {
            json += (i > 0 ? "," : "") + std::string(R"({"name": "Fx", "components": [)") + components + "]}";
        }
        ASSERT_TRUE(host->LoadSceneJson(json + "]}")) << log.Errors();
    }
    std::vector<AudioSource*> Sources() { return host->GetWorld().FindAll<AudioSource>(); }

    engine::Registry registry;
    engine::LogCapture log;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(SoundEffectsTest, PitchVariationDrawsWithinItsRange) {
    struct Case {
        const char* fields;
        float min;
        float max;
    };
    const Case cases[] = {
        {"", 0.95f, 1.05f},
        {R"(, "minValue": 0.5, "maxValue": 2.0)", 0.5f, 2.0f},
        {R"(, "minValue": 1.2, "maxValue": 1.2)", 1.2f, 1.2f},
    };
    for (const Case& c : cases) {
        // The fields follow the type directly, so a non-empty case starts with its own comma.
        Load(std::string(R"({"type": "AudioSource", "playOnAwake": false}, {"type": "PitchVariation")") + c.fields +
                 "}",
             40);
        host->Step(1);
        std::set<float> pitches;
        for (AudioSource* source : Sources()) {
            EXPECT_GE(source->pitch, c.min) << c.fields;
            EXPECT_LE(source->pitch, c.max) << c.fields;
            pitches.insert(source->pitch);
        }
        // Forty draws from a real range practically never all agree, while equal bounds must give
        // one value, here 1.2.
        EXPECT_EQ(pitches.size() > 1, c.min < c.max) << c.fields;
    }
}

TEST_F(SoundEffectsTest, RepitchingRunsInScaledTimeAndOutlivesDisabling) {
    Load(R"({"type": "AudioSource"}, {"type": "PitchVariation", "keepSwitching": true})");
    host->Step(1);
    AudioSource& source = *Sources().front();
    const float first = source.pitch;

    host->GetWorld().GetTime().timeScale = 0.0f;
    host->StepSeconds(2.0);
    EXPECT_EQ(source.pitch, first) << "no new pitch while the time scale is 0";

    host->GetWorld().GetTime().timeScale = 1.0f;
    // Passes only if a re-pitch falls due within 0.52 seconds of scaled time. The two seconds
    // spent at scale 0 must not count towards it.
    host->StepSeconds(0.52);
    const float second = source.pitch;
    EXPECT_NE(second, first);

    source.GetObject().GetComponent<game::PitchVariation>()->SetEnabled(false);
    EXPECT_EQ(source.pitch, second) << "switching it off keeps the pitch";
    host->StepSeconds(0.5);
    EXPECT_NE(source.pitch, second) << "and keeps re-pitching";
}

TEST_F(SoundEffectsTest, PitchVariationWithoutSourceDoesNothing) {
    Load(R"({"type": "PitchVariation", "keepSwitching": true})");
    // Forty frames are about 0.67 seconds, so a repeated switch also comes due without a source,
    // not just the first.
    host->Step(40);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(SoundEffectsTest, WaitAndPlaySoundPlaysOnceAfterScaledDelay) {
    Load(R"({"type": "AudioSource", "playOnAwake": false}, {"type": "WaitAndPlaySound", "audioclip": "test/a.wav"})");
    AudioSource* source = nullptr;
    host->Step(1);
    source = Sources().front();
    host->GetWorld().GetTime().timeScale = 0.0f;
    host->StepSeconds(3.0);
    EXPECT_EQ(source->ActiveOneShots(), 0) << "held while the time scale is 0";

    host->GetWorld().GetTime().timeScale = 1.0f;
    // With the first frame this makes about 1.92 scaled seconds, and the next step brings it to
    // 2.07, so the default delay must lie between them.
    host->StepSeconds(1.9);
    EXPECT_EQ(source->ActiveOneShots(), 0);
    host->StepSeconds(0.15);
    EXPECT_EQ(source->ActiveOneShots(), 1);
    EXPECT_FALSE(source->IsPlaying()) << "a one-shot leaves the main clip alone";
    // At about 4.07 seconds the one-second clip is over. A timer repeating every two seconds would
    // have fired again at 4.0 and still be heard.
    host->StepSeconds(2.0);
    EXPECT_EQ(source->ActiveOneShots(), 0) << "played once";
}

TEST_F(SoundEffectsTest, SelectRandomAudioClipPlaysOneOfItsClips) {
    Load(R"({"type": "AudioSource", "playOnAwake": false},
            {"type": "SelectRandomAudioClip", "availableClips": ["test/a.wav", "test/b.wav", "test/c.wav"]})",
         30);
    host->Step(1);
    std::set<std::string> chosen;
    for (AudioSource* source : Sources()) {
        // playOnAwake is off, so a playing source was started by the component.
        EXPECT_TRUE(source->IsPlaying());
        chosen.insert(source->clip.path);
    }
    // With equal chances, 30 picks miss one of the three clips in roughly one run in 64,000.
    EXPECT_EQ(chosen, (std::set<std::string>{"test/a.wav", "test/b.wav", "test/c.wav"}));
}

} // namespace
