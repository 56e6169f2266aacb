/*
 * Checks playback control, mixing and device lifetime of AudioVoice and AudioDevice. Most tests
 * use a silent device, where time passes only when the test calls Advance or Render, so positions
 * and sample values can be predicted exactly. Constant-valued clips turn the output into a plain
 * product or sum of gains. The last tests choose an SDL driver through the environment, and since
 * the device opens in the background, they call WaitUntilOpen before asking which backend they
 * got.
 */
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_voice.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioVoice;

// Builds a mono clip whose samples all have the same value, so any rendered sample shows the
// applied gain whatever the position. A fractional frame count is cut off.
std::shared_ptr<const AudioClip> ConstantClip(double seconds, float value = 0.5f) {
    const auto frames = static_cast<size_t>(seconds * engine::kAudioSampleRate);
    return std::make_shared<AudioClip>("constant", std::vector<float>(frames, value), 1);
}

class AudioVoiceTest : public ::testing::Test {
protected:
    // Declared before the voice, which needs it for its construction.
    engine::AudioDevice device{engine::AudioBackend::Silent};
    AudioVoice voice{device};

    // Renders a single stereo frame and returns its left sample. It uses EXPECT_TRUE because the
    // ASSERT macros cannot be used in a function that returns a value.
    float RenderOne() {
        std::vector<float> out(2);
        EXPECT_TRUE(device.Render(out));
        return out[0];
    }
};

TEST_F(AudioVoiceTest, PitchScalesPlaybackSpeed) {
    voice.SetClip(ConstantClip(10.0));
    for (float pitch : {1.0f, 2.0f, 0.5f, 0.0f}) {
        // The clip is set once and the voice is still playing when the next round begins, so the
        // expected positions also rely on Play starting again from zero: after pitch 1 the second
        // round must end at 2 s, not 3 s.
        voice.SetPitch(pitch);
        voice.Play();
        // Sixty frame-sized steps: fractional frames must carry over rather than be lost.
        for (int frame = 0; frame < 60; ++frame) {
            device.Advance(1.0 / 60.0);
        }
        // One second passes in total, so the position equals the pitch. Pitch 0 stands still at 0
        // but still counts as playing.
        EXPECT_NEAR(voice.Position(), pitch, 1e-3) << "pitch " << pitch;
        EXPECT_TRUE(voice.IsPlaying());
    }
}

TEST_F(AudioVoiceTest, ClipEndStopsUnlessLooping) {
    voice.SetClip(ConstantClip(1.0));
    voice.Play();
    device.Advance(1.5);
    EXPECT_FALSE(voice.IsPlaying());
    // Reaching the end rewinds the voice as well as stopping it.
    EXPECT_EQ(voice.Position(), 0.0);

    voice.SetLoop(true);
    voice.Play();
    // On a clip of one second, 2.25 s wraps twice and leaves 0.25.
    device.Advance(2.25);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_NEAR(voice.Position(), 0.25, 1e-3);
}

TEST_F(AudioVoiceTest, StopPauseAndPositionControl) {
    voice.Play();
    EXPECT_FALSE(voice.IsPlaying()) << "nothing plays without a clip";

    voice.SetClip(ConstantClip(4.0));
    voice.Play();
    voice.SetPosition(3.0);
    EXPECT_NEAR(voice.Position(), 3.0, 1e-6);
    // Positions outside the clip are clamped: -1 becomes 0, and 100 lands strictly before the end
    // at 4 s.
    voice.SetPosition(-1.0);
    EXPECT_EQ(voice.Position(), 0.0);
    voice.SetPosition(100.0);
    EXPECT_LT(voice.Position(), 4.0);

    voice.SetPosition(1.0);
    voice.Pause();
    // Time that passes during a pause must not count: the position stays at 1.0, and half a second
    // after UnPause it is 1.5.
    device.Advance(1.0);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_NEAR(voice.Position(), 1.0, 1e-6);
    voice.UnPause();
    device.Advance(0.5);
    EXPECT_NEAR(voice.Position(), 1.5, 1e-3);

    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.Position(), 0.0);
}

TEST_F(AudioVoiceTest, OneShotsLayerOnTopOfTheMainVoice) {
    voice.SetClip(ConstantClip(5.0, 0.4f));
    voice.SetLoop(true);
    voice.Play();
    voice.PlayOneShot(ConstantClip(0.1, 0.2f), 0.5f);
    voice.PlayOneShot(ConstantClip(0.3, 0.2f));
    // A null clip is ignored and does not raise the count of active one-shots.
    voice.PlayOneShot(nullptr);
    EXPECT_EQ(voice.ActiveOneShots(), 2);
    // The first one-shot adds 0.2 * 0.5 = 0.1 and the second its full 0.2, for a sum of 0.7 with
    // the main voice.
    EXPECT_NEAR(RenderOne(), 0.4f + 0.1f + 0.2f, 1e-5f);

    // Outlasts the 0.1 s one-shot but not the 0.3 s one.
    device.Advance(0.2);
    EXPECT_EQ(voice.ActiveOneShots(), 1);
    EXPECT_TRUE(voice.IsPlaying()) << "one-shots never interrupt the main voice";
    EXPECT_NEAR(voice.Position(), 0.2, 1e-3);

    voice.Stop();
    EXPECT_EQ(voice.ActiveOneShots(), 0) << "stop silences the one-shots too";
}

TEST_F(AudioVoiceTest, OutputIsScaledByVolumeGroupAndMaster) {
    voice.SetClip(ConstantClip(5.0, 0.8f));
    voice.SetLoop(true);
    voice.Play();
    voice.SetVolume(0.5f);
    // 0.8 from the clip times the voice volume of 0.5.
    EXPECT_NEAR(RenderOne(), 0.4f, 1e-5f);

    EXPECT_FALSE(voice.SetOutputGroup("NoSuchGroup"));
    ASSERT_TRUE(voice.SetOutputGroup("Music"));
    // Mixer volumes are in decibels: -6.0206 dB is a factor of 0.5, which takes 0.4 down to 0.2.
    // The master volume is a plain factor and halves that to 0.1.
    device.Mixer().SetFloat("MusicVolume", -6.0206f);
    RenderOne(); // lets the volume ramp settle on the new gain
    EXPECT_NEAR(RenderOne(), 0.2f, 1e-4f);
    device.SetMasterVolume(0.5f);
    RenderOne();
    EXPECT_NEAR(RenderOne(), 0.1f, 1e-4f);
    device.Mixer().SetFloat("MusicVolume", -80.0f);
    RenderOne();
    // Exact zero is expected. As a plain decibel conversion, -80 dB would be a factor of 0.0001
    // and leave a small remainder, so this level has to mute completely.
    EXPECT_EQ(RenderOne(), 0.0f);
}

TEST_F(AudioVoiceTest, PitchResamplesBetweenNeighbouringSamples) {
    std::vector<float> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<float>(i) / 1000.0f;
    }
    voice.SetClip(std::make_shared<AudioClip>("ramp", ramp, 1));
    voice.SetPitch(0.5f);
    voice.Play();
    std::vector<float> out(2 * 4);
    ASSERT_TRUE(device.Render(out));
    // At half speed each output frame moves half a sample. Frame 1 lies midway between 0 and
    // 0.001, giving 0.0005; picking the nearest sample would repeat values instead.
    const float expected[] = {0.0f, 0.0005f, 0.001f, 0.0015f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[2 * i], expected[i], 1e-6f) << "frame " << i;
    }
}

// Sets SDL_AUDIODRIVER for one test and puts the previous value back.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        hadPrevious_ = previous != nullptr;
        // The text is copied before setenv runs, since the pointer from getenv may no longer be
        // valid afterwards.
        previous_ = hadPrevious_ ? previous : "";
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        // A variable that was not set is removed again, which differs from leaving it set to an
        // empty string.
        if (hadPrevious_) {
            setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    // A copy would restore the variable a second time, possibly while the first object still needs
    // its own value in place.
    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

private:
    bool hadPrevious_ = false;
    std::string previous_;
};

TEST(AudioDevice, VoiceMayOutliveItsDevice) {
    auto device = std::make_unique<engine::AudioDevice>(engine::AudioBackend::Silent);
    AudioVoice voice(*device);
    voice.SetClip(ConstantClip(1.0));
    voice.Play();
    // Destroys the device while the voice is playing; the calls after it must work without a
    // device.
    device.reset();
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
}

TEST(AudioDevice, FallsBackToSilentWhenSdlAudioCannotOpen) {
    // Set before the device is created, because opening starts with its construction. The inner
    // block ends the device while both the driver setting and the log capture are still in place.
    const ScopedAudioDriver driver("no_such_driver");
    engine::LogCapture log;
    {
        engine::AudioDevice device(engine::AudioBackend::Sdl);
        device.WaitUntilOpen();
        EXPECT_TRUE(device.IsSilent());
        EXPECT_TRUE(log.ContainsSubstring("sound runs silent"));
        AudioVoice voice(device);
        voice.SetClip(ConstantClip(2.0));
        voice.Play();
        // After the fallback, Advance moves the voice just as on a device created silent.
        device.Advance(1.0);
        EXPECT_NEAR(voice.Position(), 1.0, 1e-3);
    }
}

// SDL's dummy driver plays through the real SDL path, callback thread included, without a sound card.
TEST(AudioDevice, OpensInTheBackgroundAndPlaysWhatWasStartedMeanwhile) {
    const ScopedAudioDriver driver("dummy");
    {
        engine::AudioDevice device(engine::AudioBackend::Sdl);
        AudioVoice voice(device);
        voice.SetClip(ConstantClip(10.0));
        voice.Play();
        // Started before the device was known to be open: kept, and played once it is.
        device.Advance(0.01);
        device.WaitUntilOpen();
        ASSERT_FALSE(device.IsSilent());
        EXPECT_FALSE(device.IsOpening());
        // The callback now mixes it; frames only release finished one-shots.
        for (int i = 0; i < 200 && voice.Position() <= 0.0; ++i) {
            // Real time has to pass for the callback to run. The loop ends at the first progress
            // and gives up after 200 waits of 10 ms, about two seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            device.Advance(0.01);
        }
        // Only progress is checked, since the callback's timing is not under the test's control.
        EXPECT_GT(voice.Position(), 0.0);
        EXPECT_TRUE(voice.IsPlaying());
    }
}

// A device dropped while it is still opening waits for the opener and closes what it opened.
TEST(AudioDevice, MayBeDestroyedWhileOpening) {
    const ScopedAudioDriver driver("dummy");
    // Nothing waits for the opening here. At the end of each round the voice goes first and then
    // the device, possibly with its opener still at work.
    for (int i = 0; i < 3; ++i) {
        engine::AudioDevice device(engine::AudioBackend::Sdl);
        AudioVoice voice(device);
        voice.SetClip(ConstantClip(1.0));
        voice.Play();
    }
    // Opening once more shows that the dropped devices left SDL audio usable.
    engine::AudioDevice reopened(engine::AudioBackend::Sdl);
    reopened.WaitUntilOpen();
    EXPECT_FALSE(reopened.IsSilent());
}

} // namespace
