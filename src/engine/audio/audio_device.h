#pragma once

#include "engine/audio/audio_mixer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The game mixes its own sound on SDL's audio callback instead of using SDL2_mixer, because SDL2_mixer cannot
// change a sound's pitch (playback rate) and gives no sample-accurate playback position; a small mixer of our own
// does both with linear-interpolation resampling, and the same code runs without a sound card for tests.
struct SDL_Thread;

namespace engine {

namespace audio_detail {
struct AudioCore;
} // namespace audio_detail

/// Where the mixed sound goes.
enum class AudioBackend {
    Sdl,    ///< The sound card through SDL audio; the callback mixes on SDL's audio thread.
    Silent, ///< No SDL audio at all; Advance() mixes into a discarded buffer so that positions still move.
};

/// The output device and the mixer state every AudioVoice registers with. Create one per app, main thread only.
///
/// An Sdl device opens on a thread of its own, since finding a sound card (probing audio servers and ALSA) can
/// take longer than a frame and the first picture should not wait for it. Until it is open nothing is mixed:
/// voices played meanwhile keep their place and are heard from their start once the card plays.
class AudioDevice {
public:
    /// Starts opening SDL audio at 48 kHz float stereo when backend is Sdl; if that fails, the next Advance (or
    /// WaitUntilOpen) writes a log line and the device runs silent from then on.
    explicit AudioDevice(AudioBackend backend = AudioBackend::Sdl);
    /// Waits for a device still opening, then closes it.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True when no sound card is used (asked for, or the fallback once opening failed).
    bool IsSilent() const { return state_.load(std::memory_order_acquire) == State::Silent; }
    /// True while an Sdl device is still being opened.
    bool IsOpening() const { return state_.load(std::memory_order_acquire) == State::Opening; }
    /// Blocks until the device has finished opening (or failed and runs silent); returns at once otherwise.
    void WaitUntilOpen();

    /// Call once per frame with the real frame time in seconds. Silent device: mixes that much sound (at most
    /// 60 s per call; negative or NaN does nothing). Both: releases finished one-shots.
    void Advance(double seconds);
    /// Silent device only: mixes into out (interleaved stereo, size a multiple of 2) and advances every voice;
    /// false and nothing mixed on a real device, where the callback owns the mixing.
    bool Render(std::span<float> out);

    /// Master volume 0..1 (held within, NaN ignored) scaling every sound, music included.
    void SetMasterVolume(float volume);
    /// Master volume 0..1.
    float MasterVolume() const;

    /// The mixer groups and exposed parameters; configure from the main thread.
    AudioMixer& Mixer();
    /// The mixer, read-only.
    const AudioMixer& Mixer() const;

    /// Number of voices registered.
    size_t VoiceCount() const;

private:
    friend class AudioVoice;

    enum class State { Opening, Open, Silent };

    static void Callback(void* userData, uint8_t* stream, int length);
    // Runs on opener_: opens the card, then publishes the outcome through state_.
    void OpenSdl();
    // Main thread: joins the opener once it is done (or at once when wait) and reports a failure.
    void JoinOpener(bool wait);

    std::shared_ptr<audio_detail::AudioCore> core_;
    std::atomic<State> state_{State::Silent};
    // An SDL thread, not a std::thread: SDL frees what it keeps per thread (its error text) only for its own.
    SDL_Thread* opener_ = nullptr;
    // Written by the opener before it publishes state_; read after that.
    uint32_t deviceId_ = 0;
    std::string openFailure_;
    std::vector<float> discard_;
    double pendingFrames_ = 0.0;
};

} // namespace engine
