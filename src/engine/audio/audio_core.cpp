#include "engine/audio/audio_core.h"

#include <algorithm>
#include <cmath>

namespace engine::audio_detail {

namespace {

// Adds clip frames from position onwards, stepping pitch frames per output frame (linear interpolation between
// neighbours), with the gain ramping from gainStart to gainEnd over the block so that volume changes do not click.
// Returns false when a non-looping clip ran out; position is then left at the end.
// frameAt(index) gives the interleaved stereo frame at index, valid until its next call.
template <typename FrameAt>
bool MixFrames(size_t count, FrameAt&& frameAt, double& position, double step, bool loop, float gainStart,
               float gainEnd, float* out, int frames) {
    if (count == 0) {
        return false;
    }
    if (step <= 0.0) {
        return true;
    }
    const double end = static_cast<double>(count);
    const float gainStep = (gainEnd - gainStart) / static_cast<float>(frames);
    for (int i = 0; i < frames; ++i) {
        const size_t index = std::min(static_cast<size_t>(position), count - 1);
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        const size_t next = index + 1 < count ? index + 1 : 0;
        // Past the last frame of a one-shot clip the signal fades to silence instead of wrapping to the start.
        const float nextWeight = (index + 1 < count || loop) ? 1.0f : 0.0f;
        const float gain = gainStart + gainStep * static_cast<float>(i);
        const float* first = frameAt(index);
        const float a[kAudioChannels] = {first[0], first[1]};
        const float* second = frameAt(next);
        for (int channel = 0; channel < kAudioChannels; ++channel) {
            const float b = second[channel] * nextWeight;
            out[kAudioChannels * i + channel] += (a[channel] + (b - a[channel]) * fraction) * gain;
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

bool MixClip(const AudioClip& clip, AudioStream* stream, double& position, double step, bool loop, float gainStart,
             float gainEnd, float* out, int frames) {
    if (stream != nullptr) {
        return MixFrames(
            clip.FrameCount(), [stream](size_t index) { return stream->FrameAt(index); }, position, step, loop,
            gainStart, gainEnd, out, frames);
    }
    if (clip.Streamed()) {
        return false; // a streamed clip without its decoder has nothing to read
    }
    const float* samples = clip.Samples();
    return MixFrames(
        clip.FrameCount(), [samples](size_t index) { return samples + kAudioChannels * index; }, position, step, loop,
        gainStart, gainEnd, out, frames);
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
            if (!MixClip(*voice->clip, voice->stream.get(), voice->position, step, voice->loop, start, baseGain, out,
                         frames)) {
                voice->playing = false;
                voice->position = 0.0;
            }
            voice->lastGain = baseGain;
        }
        for (OneShot& shot : voice->oneShots) {
            if (!shot.done) {
                const float gain = baseGain * shot.volumeScale;
                shot.done =
                    !MixClip(*shot.clip, shot.stream.get(), shot.position, step, false, gain, gain, out, frames);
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
