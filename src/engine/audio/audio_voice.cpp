/*
 * Main-thread controls for a voice whose state the mixing thread also uses, so each access to
 * registered state holds the core's mutex. The constructor puts the state's address in the core's
 * list and the destructor takes it out. The voice shares ownership of the core, which keeps the
 * mutex and the list alive even after the device is gone. Positions are stored in frames and
 * converted to seconds only at the interface.
 */
#include "engine/audio/audio_voice.h"

#include "engine/audio/audio_core.h"
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMaxPitch = 4.0f;

} // namespace

AudioVoice::AudioVoice(AudioDevice& device)
    : core_(device.core_), state_(std::make_unique<audio_detail::VoiceState>()) {
    // PlayOneShot never holds more than this many, so adding a shot does not reallocate while the
    // lock is held.
    state_->oneShots.reserve(kMaxOneShots);
    std::lock_guard lock(core_->mutex);
    core_->voices.push_back(state_.get());
}

AudioVoice::~AudioVoice() {
    // The state is freed after this body ends, when the list no longer holds its address.
    std::lock_guard lock(core_->mutex);
    std::erase(core_->voices, state_.get());
}

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
    // The decoder is opened outside the lock so that the mixing thread never waits for it.
    std::unique_ptr<AudioStream> stream = clip ? clip->OpenStream() : nullptr;
    std::lock_guard lock(core_->mutex);
    state_->clip = std::move(clip);
    // The old decoder moves into the local, which is declared before the lock and so is destroyed
    // after the lock is released.
    std::swap(state_->stream, stream);
    state_->playing = false;
    state_->paused = false;
    state_->position = 0.0;
}

std::shared_ptr<const AudioClip> AudioVoice::Clip() const {
    std::lock_guard lock(core_->mutex);
    return state_->clip;
}

void AudioVoice::Play() {
    std::lock_guard lock(core_->mutex);
    state_->position = 0.0;
    state_->paused = false;
    state_->lastGain = -1.0f;
    state_->playing = state_->clip && !state_->clip->Empty();
}

void AudioVoice::Stop() {
    std::lock_guard lock(core_->mutex);
    state_->playing = false;
    state_->paused = false;
    state_->position = 0.0;
    state_->oneShots.clear();
}

void AudioVoice::Pause() {
    std::lock_guard lock(core_->mutex);
    // Pausing a stopped voice has no effect. A paused one keeps playing set, so UnPause only has
    // to clear this flag.
    state_->paused = state_->playing;
}

void AudioVoice::UnPause() {
    std::lock_guard lock(core_->mutex);
    state_->paused = false;
}

bool AudioVoice::IsPlaying() const {
    std::lock_guard lock(core_->mutex);
    return state_->playing && !state_->paused;
}

bool AudioVoice::IsPaused() const {
    std::lock_guard lock(core_->mutex);
    return state_->paused;
}

void AudioVoice::SetLoop(bool loop) {
    std::lock_guard lock(core_->mutex);
    state_->loop = loop;
}

bool AudioVoice::Loop() const {
    std::lock_guard lock(core_->mutex);
    return state_->loop;
}

void AudioVoice::SetVolume(float volume) {
    if (std::isnan(volume)) {
        return;
    }
    std::lock_guard lock(core_->mutex);
    state_->volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioVoice::Volume() const {
    std::lock_guard lock(core_->mutex);
    return state_->volume;
}

void AudioVoice::SetPitch(float pitch) {
    if (std::isnan(pitch)) {
        return;
    }
    std::lock_guard lock(core_->mutex);
    state_->pitch = std::clamp(pitch, 0.0f, kMaxPitch);
}

float AudioVoice::Pitch() const {
    std::lock_guard lock(core_->mutex);
    return state_->pitch;
}

double AudioVoice::Position() const {
    std::lock_guard lock(core_->mutex);
    return state_->position / kAudioSampleRate;
}

void AudioVoice::SetPosition(double seconds) {
    std::lock_guard lock(core_->mutex);
    // An empty clip has no last frame to clamp to, so it is turned away before FrameCount() - 1 is
    // computed.
    if (!state_->clip || state_->clip->Empty() || std::isnan(seconds)) {
        return;
    }
    const double last = static_cast<double>(state_->clip->FrameCount() - 1);
    // In a clip of 100 frames, a time past the end lands on frame 99 and a negative one on frame
    // 0.
    state_->position = std::clamp(seconds * kAudioSampleRate, 0.0, last);
}

void AudioVoice::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || clip->Empty()) {
        return;
    }
    // A NaN scale plays at full scale here, whereas SetVolume ignores NaN and keeps the old value.
    const float scale = std::isnan(volumeScale) ? 1.0f : std::clamp(volumeScale, 0.0f, 1.0f);
    std::unique_ptr<AudioStream> stream = clip->OpenStream();
    std::lock_guard lock(core_->mutex);
    auto& shots = state_->oneShots;
    // Finished shots go first, so they don't count towards the limit and push out one that still
    // sounds.
    std::erase_if(shots, [](const audio_detail::OneShot& shot) { return shot.done; });
    if (shots.size() >= static_cast<size_t>(kMaxOneShots)) {
        // New shots are added at the back, so the front is the oldest; with 32 still sounding, the
        // 33rd replaces it.
        shots.erase(shots.begin());
    }
    shots.push_back(audio_detail::OneShot{std::move(clip), std::move(stream), 0.0, scale, false});
}

int AudioVoice::ActiveOneShots() const {
    std::lock_guard lock(core_->mutex);
    // Finished shots stay in the list until the next PlayOneShot or Stop, so the list's size would
    // count too many.
    return static_cast<int>(std::count_if(state_->oneShots.begin(), state_->oneShots.end(),
                                          [](const audio_detail::OneShot& shot) { return !shot.done; }));
}

bool AudioVoice::SetOutputGroup(std::string_view groupName) {
    std::lock_guard lock(core_->mutex);
    // FindGroup also answers kNoGroup for an unknown name, so the test below checks the name
    // itself to tell that from a request for no group.
    const int group = groupName.empty() ? AudioMixer::kNoGroup : core_->mixer.FindGroup(groupName);
    if (!groupName.empty() && group == AudioMixer::kNoGroup) {
        return false;
    }
    state_->group = group;
    return true;
}

int AudioVoice::OutputGroup() const {
    std::lock_guard lock(core_->mutex);
    return state_->group;
}

} // namespace engine
