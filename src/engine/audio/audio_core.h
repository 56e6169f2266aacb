#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// State shared between the main thread and the mixing thread. Every field of VoiceState and the voice list are
// guarded by AudioCore::mutex; the mixer's gains and the master volume are atomics read without it.
namespace engine::audio_detail {

// A streamed clip's decoder sits beside the clip: made on the main thread, read only by the mixing thread.
struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    std::unique_ptr<AudioStream> stream;
    double position = 0.0;
    float volumeScale = 1.0f;
    bool done = false;
};

struct VoiceState {
    std::shared_ptr<const AudioClip> clip;
    std::unique_ptr<AudioStream> stream;
    double position = 0.0;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    int group = AudioMixer::kNoGroup;
    // Gain reached at the end of the previous block; a negative value jumps straight to the target.
    float lastGain = -1.0f;
    std::vector<OneShot> oneShots;
};

struct AudioCore {
    std::mutex mutex;
    std::vector<VoiceState*> voices;
    AudioMixer mixer;
    std::atomic<float> masterVolume{1.0f};

    // Adds every playing voice into out (interleaved stereo, frames long, already zeroed) and advances positions.
    // The caller holds mutex. Allocation-free: finished one-shots are only flagged and are removed by the main thread.
    void Mix(float* out, int frames);
    // Drops finished one-shots; main thread, mutex held.
    void ReapOneShots();
};

} // namespace engine::audio_detail
