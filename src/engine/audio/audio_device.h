#pragma once

#include "engine/audio/audio_mixer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The game mixes its own sound on SDL's audio callback instead of using SDL2_mixer, because SDL2_mixer cannot
// change a sound's pitch (playback rate) and gives no sample-accurate playback position; a small mixer of our own
// does both with linear-interpolation resampling, and the same code runs without a sound card for tests.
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
class AudioDevice {
public:
    /// Opens SDL audio at 48 kHz float stereo when backend is Sdl; if that fails, writes a log line and runs
    /// silent instead.
    explicit AudioDevice(AudioBackend backend = AudioBackend::Sdl);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True when no sound card is used (asked for, or the fallback).
    bool IsSilent() const { return deviceId_ == 0; }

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

    static void Callback(void* userData, uint8_t* stream, int length);
    bool OpenSdl();

    std::shared_ptr<audio_detail::AudioCore> core_;
    uint32_t deviceId_ = 0;
    std::vector<float> discard_;
    double pendingFrames_ = 0.0;
};

} // namespace engine
