#pragma once

#include "engine/audio/audio_clip.h"

#include <memory>
#include <string_view>

namespace engine {

class AudioDevice;

namespace audio_detail {
struct AudioCore;
struct VoiceState;
} // namespace audio_detail

/// One sound source: a main voice that plays a clip (with loop, volume, pitch and a readable, settable position)
/// plus fire-and-forget one-shots layered on top. Every call is main-thread and takes the device's lock briefly.
/// The voice may outlive its device (it then goes quiet). Not copyable or movable: the mixer keeps its address.
class AudioVoice {
public:
    /// Most one-shots one voice plays at once; a further one replaces the oldest.
    static constexpr int kMaxOneShots = 32;

    /// Registers a stopped voice without clip on the device, routed to no mixer group.
    explicit AudioVoice(AudioDevice& device);
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    /// Replaces the clip (null allowed); stops the main voice and rewinds to 0. One-shots keep playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    /// The clip of the main voice; may be null.
    std::shared_ptr<const AudioClip> Clip() const;

    /// Starts the main voice from the beginning; without a clip or with an empty clip nothing plays.
    void Play();
    /// Stops the main voice and every one-shot, and rewinds to 0.
    void Stop();
    /// Holds the main voice where it is; one-shots go on.
    void Pause();
    /// Resumes a paused main voice.
    void UnPause();
    /// True while the main voice plays and is not paused; a non-looping clip stops by itself at its end.
    bool IsPlaying() const;
    /// True while paused.
    bool IsPaused() const;

    /// Loop the main voice's clip seamlessly.
    void SetLoop(bool loop);
    /// True when the main voice loops.
    bool Loop() const;
    /// Volume 0..1 (held within, NaN ignored); scales the main voice and the one-shots.
    void SetVolume(float volume);
    /// Volume 0..1.
    float Volume() const;
    /// Playback rate 0..4 (held within, NaN ignored): 2 plays twice as fast and an octave higher, 0 is silent and
    /// holds the position. Applies to the one-shots too.
    void SetPitch(float pitch);
    /// Playback rate 0..4.
    float Pitch() const;
    /// Playback position of the main voice in seconds of the clip, 0 when stopped or without clip.
    double Position() const;
    /// Moves the main voice to a time in seconds, held within [0, clip length); works while playing or paused.
    void SetPosition(double seconds);

    /// Plays a clip once on top of the main voice without touching it, at volumeScale (0..1, held) times the
    /// voice's volume; a null or empty clip does nothing.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    /// Number of one-shots still sounding.
    int ActiveOneShots() const;

    /// Routes the voice to a mixer group by name; an empty name means no group. False (routing unchanged) for an
    /// unknown name.
    bool SetOutputGroup(std::string_view groupName);
    /// Mixer group index of the voice, or AudioMixer::kNoGroup.
    int OutputGroup() const;

private:
    std::shared_ptr<audio_detail::AudioCore> core_;
    std::unique_ptr<audio_detail::VoiceState> state_;
};

} // namespace engine
