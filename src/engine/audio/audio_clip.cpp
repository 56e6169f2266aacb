/*
 * Turns sound files and raw samples into immutable clips with one fixed sample rate. Load picks
 * the route by extension: an Ogg file goes through LoadOgg to FromOgg, which keeps the compressed
 * bytes so that each OpenStream call can decode them from the start, while other files are
 * converted once to float stereo by SDL. Failures are logged and give a clip without frames
 * instead of null, and AudioClipCache stores such clips like the others.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace engine {

namespace {

std::string StemOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

} // namespace

AudioClip::AudioClip(std::string name) : name_(std::move(name)) {}

AudioClip::AudioClip(std::string name, const std::vector<float>& samples, int channels) : name_(std::move(name)) {
    // The channel test runs first, so a count of 0 never reaches the modulo. Five samples with two
    // channels leave a remainder of 1 and are refused.
    if ((channels != 1 && channels != 2) || samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("audio clip " + name_ + ": samples are not whole mono or stereo frames");
        return;
    }
    if (channels == 2) {
        samples_ = samples;
    } else {
        samples_.resize(samples.size() * 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            samples_[2 * i] = samples[i];
            samples_[2 * i + 1] = samples[i];
        }
    }
    frameCount_ = samples_.size() / kAudioChannels;
}

std::shared_ptr<const AudioClip> AudioClip::FromOgg(std::string name, std::vector<unsigned char> bytes) {
    auto clip = std::make_shared<AudioClip>(std::move(name));
    auto encoded = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    // The probe checks the format and supplies the frame count. The clip takes the bytes only
    // after that, so a rejected stream leaves it empty and not marked as streamed.
    const AudioStream probe(encoded);
    if (!probe.Valid()) {
        Log::Error("sound " + clip->name_ + " is not an Ogg Vorbis stream of one or two channels at " +
                   std::to_string(kAudioSampleRate) + " Hz");
        return clip;
    }
    clip->encoded_ = std::move(encoded);
    clip->frameCount_ = probe.FrameCount();
    return clip;
}

std::unique_ptr<AudioStream> AudioClip::OpenStream() const {
    // Decoded clips have no encoded bytes; the second test also covers a valid stream that holds
    // no frames.
    if (!encoded_ || frameCount_ == 0) {
        return nullptr;
    }
    return std::make_unique<AudioStream>(encoded_);
}

size_t AudioClip::MemoryBytes() const {
    return samples_.size() * sizeof(float) + (encoded_ ? encoded_->size() : 0);
}

namespace {

std::shared_ptr<const AudioClip> LoadOgg(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened has its fail bit set and stops here; an empty one opens
    // normally and is caught by the size test below.
    if (!file.good() && !file.eof()) {
        Log::Error("cannot load sound " + path);
        return std::make_shared<AudioClip>(StemOf(path));
    }
    if (bytes.empty()) {
        Log::Error("cannot load sound " + path + ": missing or empty file");
        return std::make_shared<AudioClip>(StemOf(path));
    }
    return AudioClip::FromOgg(StemOf(path), std::move(bytes));
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path) {
    if (std::filesystem::path(path).extension() == ".ogg") {
        return LoadOgg(path);
    }
    auto clip = std::make_shared<AudioClip>(StemOf(path));
    // SDL_LoadWAV works without SDL_Init, so clips load the same on the silent device.
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &wavFormat, &buffer, &length) == nullptr) {
        Log::Error("cannot load sound " + path + ": " + SDL_GetError());
        return clip;
    }
    SDL_AudioCVT cvt{};
    // SDL keeps buffer lengths in int, so the product is checked in 64 bits before the narrowing
    // casts below.
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, static_cast<int>(wavFormat.freq), AUDIO_F32SYS,
                          kAudioChannels, kAudioSampleRate) < 0 ||
        static_cast<uint64_t>(length) * static_cast<uint64_t>(cvt.len_mult) >
            static_cast<uint64_t>(std::numeric_limits<int>::max())) {
        Log::Error("cannot convert sound " + path + ": " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return clip;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, not just
    // the input. For example, 1000 bytes of 16-bit mono at the output rate grow to 4000 bytes as
    // float stereo.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("cannot convert sound " + path + ": " + SDL_GetError());
        return clip;
    }
    // len_cvt is filled in only by SDL_ConvertAudio; when the file already has the target format
    // that call is skipped and the input length stands.
    const size_t byteCount = cvt.needed != 0 ? static_cast<size_t>(cvt.len_cvt) : static_cast<size_t>(length);
    const size_t frameBytes = sizeof(float) * kAudioChannels;
    // Dividing first drops a trailing partial frame: 4003 bytes at 8 bytes a frame give 500
    // frames, hence 1000 floats.
    clip->samples_.resize(byteCount / frameBytes * kAudioChannels);
    std::memcpy(clip->samples_.data(), work.data(), clip->samples_.size() * sizeof(float));
    clip->frameCount_ = clip->samples_.size() / kAudioChannels;
    return clip;
}

AudioClipCache::AudioClipCache(std::string root) : root_(std::move(root)) {}

std::shared_ptr<const AudioClip> AudioClipCache::Get(const std::string& path) {
    if (auto found = clips_.find(path); found != clips_.end()) {
        return found->second;
    }
    std::filesystem::path full(path);
    if (!root_.empty() && full.is_relative()) {
        full = std::filesystem::path(root_) / full;
    }
    auto clip = AudioClip::Load(full.string());
    // The key is the path as the caller wrote it, not the resolved one, so two spellings of one
    // file load two separate clips.
    clips_.emplace(path, clip);
    return clip;
}

} // namespace engine
