/*
 * Ties the world's audio sources to one output device that is opened the first time something asks
 * for it. Clips are looked up by their scene path in a map, then fetched through the file cache.
 * Volume, pause and backend choice are kept here, so they can be set before a device exists and
 * are applied when it opens. Sources are held as raw pointers and must be removed before they are
 * destroyed.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world) {}

AudioSystem::~AudioSystem() = default;

AudioBackend AudioSystem::DefaultBackend() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && std::string_view(driver) == "dummy" ? AudioBackend::Silent : AudioBackend::Sdl;
}

void AudioSystem::UseBackend(AudioBackend backend) {
    if (device_ == nullptr) {
        backend_ = backend;
        return;
    }
    const bool silent = backend == AudioBackend::Silent;
    // A voice belongs to the core of the device it was made on, so the device is replaced only
    // while it has no voices.
    if (device_->IsSilent() == silent || device_->VoiceCount() > 0) {
        return;
    }
    backend_ = backend;
    // The old device is closed before Device() opens the next one and passes the master volume on
    // to it.
    device_.reset();
    Device();
}

AudioDevice& AudioSystem::Device() {
    if (device_ == nullptr) {
        device_ = std::make_unique<AudioDevice>(backend_.value_or(DefaultBackend()));
        ApplyMasterVolume();
    }
    return *device_;
}

AudioMixer* AudioSystem::FindMixer(const AudioMixerAsset& mixer) {
    return mixer.name == kMainMixerName ? &Mixer() : nullptr;
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(const AudioClipAsset& clip) {
    if (!clip.IsSet()) {
        return nullptr;
    }
    // The key is the path as written, before it is resolved, so a clip put there by RegisterClip
    // wins over a file of the same name.
    if (auto found = clips_.find(clip.path); found != clips_.end()) {
        return found->second;
    }
    auto loaded = files_.Get(ResolveClipPath(clip.path));
    clips_.emplace(clip.path, loaded);
    return loaded;
}

void AudioSystem::RegisterClip(const std::string& path, std::shared_ptr<const AudioClip> clip) {
    clips_[path] = std::move(clip);
}

std::string AudioSystem::ResolveClipPath(const std::string& path) const {
    const std::filesystem::path relative(path);
    if (relative.is_absolute()) {
        return path;
    }
#ifdef PARTY_GENERATED_SOUND_DIR
    const std::filesystem::path generated = std::filesystem::path(PARTY_GENERATED_SOUND_DIR) / relative;
    // With an error code, exists() answers false on a failed lookup instead of throwing, and the
    // path falls through to the asset folder.
    std::error_code error;
    if (std::filesystem::exists(generated, error)) {
        return generated.string();
    }
#endif
    return (std::filesystem::path(world_.AssetRoot()) / relative).string();
}

void AudioSystem::SetMasterVolume(float volume) {
    // std::clamp would let NaN through, because every comparison with it is false.
    if (std::isnan(volume)) {
        return;
    }
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyMasterVolume();
}

void AudioSystem::SetPaused(bool paused) {
    if (paused_ == paused) {
        return;
    }
    paused_ = paused;
    for (AudioSource* source : sources_) {
        source->SetListenerPaused(paused);
    }
    ApplyMasterVolume();
}

void AudioSystem::ApplyMasterVolume() {
    // One-shots cannot be held individually, so the listener's pause silences them through the master volume.
    if (device_ != nullptr) {
        // masterVolume_ keeps its value during a pause: 0.5 set while paused sends 0 now and 0.5
        // on resume.
        device_->SetMasterVolume(paused_ ? 0.0f : masterVolume_);
    }
}

void AudioSystem::OnFrameEnd(World& world) {
    if (device_ == nullptr) {
        return;
    }
    for (AudioSource* source : sources_) {
        source->SyncVoice();
    }
    device_->Advance(world.GetTime().unscaledDeltaTime);
}

void AudioSystem::AddSource(AudioSource& source) {
    // Adding a source twice keeps one entry, so it is synced once a frame.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
        sources_.push_back(&source);
    }
}

void AudioSystem::RemoveSource(AudioSource& source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

} // namespace engine
