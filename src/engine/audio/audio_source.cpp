/*
 * Drives one AudioVoice from the component's public fields. The playback operations first run
 * SyncVoice, which makes the voice if needed and pushes the fields into it, so a field changed
 * just before a call already counts for that call. listenerPaused_ marks a hold imposed by the
 * audio system as opposed to one the caller asked for, so that lifting the system's pause resumes
 * only the voices it had held.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_voice.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    // OnDestroy clears system_, so the source is removed here only if that hook has not already
    // done it.
    if (system_ != nullptr) {
        system_->RemoveSource(*this);
    }
}

AudioVoice& AudioSource::Voice() {
    // The voice is made on first use rather than on create: other components of the object may start the source
    // from their own create hook, before this one has run.
    if (voice_ == nullptr) {
        system_ = &GetWorld().GetSystem<AudioSystem>();
        voice_ = std::make_unique<AudioVoice>(system_->Device());
        system_->AddSource(*this);
    }
    return *voice_;
}

void AudioSource::SyncVoice() {
    AudioVoice& voice = Voice();
    if (clip.path != loadedPath_) {
        // The path is stored before loading, so whatever LoadClip returns, it is not asked again
        // until the path changes.
        loadedPath_ = clip.path;
        loadedClip_ = system_->LoadClip(clip);
        voice.SetClip(loadedClip_);
        listenerPaused_ = false;
    }
    voice.SetVolume(mute ? 0.0f : volume);
    voice.SetPitch(pitch);
    voice.SetLoop(loop);
    if (outputAudioMixerGroup != appliedGroup_) {
        // Stored before the result is known: an unknown group is reported once and not at every
        // sync.
        appliedGroup_ = outputAudioMixerGroup;
        if (!voice.SetOutputGroup(outputAudioMixerGroup)) {
            Log::Error("audio source on '" + GetObject().name + "': unknown mixer group '" + outputAudioMixerGroup +
                       "'");
        }
    }
}

void AudioSource::OnEnable() {
    // Enabling before OnStart plays nothing, since OnStart makes that first start itself; later
    // enables restart the clip from here.
    if (started_ && playOnAwake) {
        Play();
    }
}

void AudioSource::OnStart() {
    started_ = true;
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    // Tests voice_ instead of calling Voice(), so disabling a source that was never used does not
    // create a voice.
    if (voice_ != nullptr) {
        voice_->Stop();
        listenerPaused_ = false;
    }
}

void AudioSource::OnDestroy() {
    if (system_ != nullptr) {
        system_->RemoveSource(*this);
        system_ = nullptr;
    }
    voice_.reset();
}

void AudioSource::Play() {
    SyncVoice();
    voice_->Play();
    listenerPaused_ = false;
    // A clip started during the system's pause is held at once and continues when that pause ends.
    if (system_->Paused() && voice_->IsPlaying()) {
        SetListenerPaused(true);
    }
}

void AudioSource::Stop() {
    SyncVoice();
    voice_->Stop();
    listenerPaused_ = false;
}

void AudioSource::Pause() {
    SyncVoice();
    voice_->Pause();
    listenerPaused_ = false;
}

void AudioSource::UnPause() {
    SyncVoice();
    // The voice must stay held while the system is paused, so the caller's pause is turned into a
    // system hold, which SetListenerPaused(false) later releases.
    if (system_->Paused()) {
        listenerPaused_ = voice_->IsPaused();
        return;
    }
    voice_->UnPause();
}

void AudioSource::PlayOneShot(const AudioClipAsset& oneShot, float volumeScale) {
    SyncVoice();
    voice_->PlayOneShot(system_->LoadClip(oneShot), volumeScale);
}

void AudioSource::PlayOneShotPath(std::string path) {
    PlayOneShot(AudioClipAsset{std::move(path)});
}

bool AudioSource::IsPlaying() {
    SyncVoice();
    return voice_->IsPlaying() || listenerPaused_;
}

double AudioSource::PlaybackTime() {
    SyncVoice();
    return voice_->Position();
}

void AudioSource::SetPlaybackTime(double seconds) {
    SyncVoice();
    voice_->SetPosition(seconds);
}

double AudioSource::ClipLength() {
    SyncVoice();
    return loadedClip_ != nullptr ? loadedClip_->Length() : 0.0;
}

int AudioSource::ActiveOneShots() {
    SyncVoice();
    return voice_->ActiveOneShots();
}

void AudioSource::SetListenerPaused(bool paused) {
    if (voice_ == nullptr) {
        return;
    }
    // A voice the caller has paused is not playing, so it gets no mark and stays paused when the
    // system resumes.
    if (paused && voice_->IsPlaying()) {
        voice_->Pause();
        listenerPaused_ = true;
    } else if (!paused && listenerPaused_) {
        voice_->UnPause();
        listenerPaused_ = false;
    }
}

} // namespace engine
