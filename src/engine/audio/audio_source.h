#pragma once

#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

#include <memory>
#include <string>

namespace engine {

class AudioSystem;
class AudioVoice;

/// A sound source on an object: plays its clip (looped or once) and one-shots on top, through a mixer group. The
/// fields may be changed at any time; they reach the sound at the next operation or at the end of the frame.
/// Disabling the component stops it; playOnAwake starts it on start and whenever it is enabled again.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    /// The main clip; changing it stops the source.
    AudioClipAsset clip;
    /// Volume 0..1.
    float volume = 1.0f;
    /// Playback rate 0..4; 1 is the clip's own speed and pitch.
    float pitch = 1.0f;
    /// Repeat the clip seamlessly.
    bool loop = false;
    /// Start playing the clip on start.
    bool playOnAwake = true;
    /// Silence the source without stopping it.
    bool mute = false;
    /// Mixer group by name ("Music", "Sfx", "Master"); empty: straight to the output.
    std::string outputAudioMixerGroup;

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts the clip from the beginning; without a clip or with an empty one nothing plays.
    void Play();
    /// Stops the clip and every one-shot and rewinds.
    void Stop();
    /// Holds the clip where it is; one-shots go on.
    void Pause();
    /// Resumes after Pause.
    void UnPause();
    /// Plays a clip once on top of the main clip at volumeScale (0..1) times the volume; overlapping is allowed.
    void PlayOneShot(const AudioClipAsset& oneShot, float volumeScale = 1.0f);
    /// PlayOneShot at full scale by path, for event lists.
    void PlayOneShotPath(std::string path);
    /// True while the clip plays (also while the listener is paused); false when stopped, paused or at its end.
    bool IsPlaying();
    /// Playback position in seconds of the clip; 0 when stopped.
    double PlaybackTime();
    /// Moves the playback to a time in seconds, held within the clip.
    void SetPlaybackTime(double seconds);
    /// Length of the current clip in seconds; 0 without clip.
    double ClipLength();
    /// Number of one-shots still sounding.
    int ActiveOneShots();

    /// Pushes the fields to the sound; AudioSystem calls it every frame.
    void SyncVoice();
    /// Holds or resumes the source for the listener's pause; called by AudioSystem.
    void SetListenerPaused(bool paused);

private:
    AudioVoice& Voice();

    AudioSystem* system_ = nullptr;
    std::unique_ptr<AudioVoice> voice_;
    std::shared_ptr<const AudioClip> loadedClip_;
    std::string loadedPath_;
    std::string appliedGroup_;
    bool started_ = false;
    bool listenerPaused_ = false;
};

} // namespace engine
