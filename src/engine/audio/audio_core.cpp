#include "engine/audio/audio_core.h"

#include <algorithm>
#include <cmath>

namespace engine::audio_detail {

namespace {

// Adds clip frames from position onwards, stepping pitch frames per output frame (linear interpolation between
// neighbours), with the gain ramping from gainStart to gainEnd over the block so that volume changes do not click.
// Returns false when a non-looping clip ran out; position is then left at the end.
bool MixClip(const AudioClip& clip, double& position, double step, bool loop, float gainStart, float gainEnd,
             float* out, int frames) {
    const size_t count = clip.FrameCount();
    if (count == 0) {
        return false;
    }
    if (step <= 0.0) {
        return true;
    }
    const double end = static_cast<double>(count);
    const float* samples = clip.Samples();
    const float gainStep = (gainEnd - gainStart) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        const size_t index = std::min(static_cast<size_t>(position), count - 1);
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        const size_t next = index + 1 < count ? index + 1 : 0;
        // Past the last frame of a one-shot clip the signal fades to silence instead of wrapping to the start.
        const float nextWeight = (index + 1 < count || loop) ? 1.0f : 0.0f;
        const float gain = gainStart + gainStep * static_cast<float>(i);
        for (int channel = 0; channel < kAudioChannels; ++channel) {
            const float a = samples[kAudioChannels * index + channel];
            const float b = samples[kAudioChannels * next + channel] * nextWeight;
            out[kAudioChannels * i + channel] += (a + (b - a) * fraction) * gain;
        }
        position += step;
        if (position >= end) {
            if (!loop) {
                position = end;
                return false;
            }
            position = std::fmod(position, end);
        }
    }
    return true;
}

} // namespace

void AudioCore::Mix(float* out, int frames) {
    if (frames <= 0) {
        return;
    }
    const float master = masterVolume.load(std::memory_order_relaxed);
    for (VoiceState* voice : voices) {
        const float baseGain = voice->volume * mixer.EffectiveGain(voice->group) * master;
        const double step = static_cast<double>(voice->pitch);
        if (voice->playing && !voice->paused && voice->clip) {
            const float start = voice->lastGain < 0.0f ? baseGain : voice->lastGain;
            if (!MixClip(*voice->clip, voice->position, step, voice->loop, start, baseGain, out, frames)) {
                voice->playing = false;
                voice->position = 0.0;
            }
            voice->lastGain = baseGain;
        }
        for (OneShot& shot : voice->oneShots) {
            if (!shot.done) {
                const float gain = baseGain * shot.volumeScale;
                shot.done = !MixClip(*shot.clip, shot.position, step, false, gain, gain, out, frames);
            }
        }
    }
    for (int i = 0; i < frames * kAudioChannels; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

void AudioCore::ReapOneShots() {
    for (VoiceState* voice : voices) {
        std::erase_if(voice->oneShots, [](const OneShot& shot) { return shot.done; });
    }
}

} // namespace engine::audio_detail
