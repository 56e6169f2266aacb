#include "engine/audio/audio_device.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_core.h"
#include "engine/core/log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

namespace engine {

namespace {

constexpr int kBlockFrames = 1024;
constexpr double kMaxAdvanceSeconds = 60.0;

// SDL counts its started subsystems in plain integers: devices opening and closing on their own threads take turns.
// Nothing else in the program starts or stops an SDL subsystem while a device opens (video starts before the world
// and stops after it).
std::mutex& SdlAudioMutex() {
    static std::mutex mutex;
    return mutex;
}

// SDL's error text, never empty, so that a failure is always reported.
std::string SdlErrorText() {
    const char* error = SDL_GetError();
    return error != nullptr && error[0] != '\0' ? std::string(error) : std::string("unknown SDL error");
}

} // namespace

AudioDevice::AudioDevice(AudioBackend backend)
    : core_(std::make_shared<audio_detail::AudioCore>()),
      discard_(static_cast<size_t>(kBlockFrames) * kAudioChannels, 0.0f) {
    if (backend == AudioBackend::Sdl) {
        state_.store(State::Opening, std::memory_order_relaxed);
        opener_ = SDL_CreateThread(
            [](void* device) {
                static_cast<AudioDevice*>(device)->OpenSdl();
                return 0;
            },
            "audio open", this);
        if (opener_ == nullptr) {
            // No thread to spare: open here, as a device did before it had one.
            OpenSdl();
        }
    }
}

AudioDevice::~AudioDevice() {
    JoinOpener(true);
    if (deviceId_ != 0) {
        std::lock_guard lock(SdlAudioMutex());
        // Closing waits for a running callback, so the core is no longer touched from the audio thread afterwards.
        SDL_CloseAudioDevice(deviceId_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioDevice::WaitUntilOpen() {
    JoinOpener(true);
}

void AudioDevice::JoinOpener(bool wait) {
    if (!wait && IsOpening()) {
        return;
    }
    if (opener_ != nullptr) {
        SDL_WaitThread(opener_, nullptr);
        opener_ = nullptr;
    }
    if (!openFailure_.empty()) {
        Log::Info("no sound device (" + openFailure_ + "), sound runs silent");
        openFailure_.clear();
    }
}

void AudioDevice::OpenSdl() {
    std::lock_guard lock(SdlAudioMutex());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // SDL keeps its error text per thread, so it is read here and logged on the main thread.
        openFailure_ = SdlErrorText();
        state_.store(State::Silent, std::memory_order_release);
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kAudioChannels;
    wanted.samples = kBlockFrames;
    wanted.callback = &AudioDevice::Callback;
    wanted.userdata = core_.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the card wants, so the mixer always sees 48 kHz float stereo.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        openFailure_ = SdlErrorText();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_.store(State::Silent, std::memory_order_release);
        return;
    }
    deviceId_ = id;
    SDL_PauseAudioDevice(id, 0);
    state_.store(State::Open, std::memory_order_release);
}

void AudioDevice::Callback(void* userData, uint8_t* stream, int length) {
    auto* core = static_cast<audio_detail::AudioCore*>(userData);
    std::memset(stream, 0, static_cast<size_t>(length));
    const int frames = length / static_cast<int>(sizeof(float) * kAudioChannels);
    std::lock_guard lock(core->mutex);
    core->Mix(reinterpret_cast<float*>(stream), frames);
}

void AudioDevice::Advance(double seconds) {
    JoinOpener(false);
    if (IsSilent() && seconds > 0.0) {
        pendingFrames_ += std::min(seconds, kMaxAdvanceSeconds) * kAudioSampleRate;
        // Whole frames only; the remainder carries over so that many short frames add up exactly.
        const double whole = std::floor(pendingFrames_ + 1e-6);
        pendingFrames_ = std::max(0.0, pendingFrames_ - whole);
        auto remaining = static_cast<int64_t>(whole);
        std::lock_guard lock(core_->mutex);
        while (remaining > 0) {
            const int frames = static_cast<int>(std::min<int64_t>(remaining, kBlockFrames));
            std::fill(discard_.begin(), discard_.end(), 0.0f);
            core_->Mix(discard_.data(), frames);
            remaining -= frames;
        }
    }
    std::lock_guard lock(core_->mutex);
    core_->ReapOneShots();
}

bool AudioDevice::Render(std::span<float> out) {
    if (!IsSilent()) {
        return false;
    }
    std::fill(out.begin(), out.end(), 0.0f);
    std::lock_guard lock(core_->mutex);
    core_->Mix(out.data(), static_cast<int>(out.size() / kAudioChannels));
    return true;
}

void AudioDevice::SetMasterVolume(float volume) {
    if (!std::isnan(volume)) {
        core_->masterVolume.store(std::clamp(volume, 0.0f, 1.0f));
    }
}

float AudioDevice::MasterVolume() const {
    return core_->masterVolume.load();
}

AudioMixer& AudioDevice::Mixer() {
    return core_->mixer;
}

const AudioMixer& AudioDevice::Mixer() const {
    return core_->mixer;
}

size_t AudioDevice::VoiceCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->voices.size();
}

} // namespace engine
