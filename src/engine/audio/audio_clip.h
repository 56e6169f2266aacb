#pragma once

#include "engine/audio/audio_stream.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Frames per second of every clip and of the mixer output.
inline constexpr int kAudioSampleRate = 48000;
/// Channels of every clip and of the mixer output (interleaved left, right).
inline constexpr int kAudioChannels = 2;

/// Immutable sound data, shared between voices through shared_ptr: either decoded samples (interleaved float stereo
/// at kAudioSampleRate, for short effects) or Ogg Vorbis bytes that every voice playing the clip decodes as it goes
/// (for music). An empty clip is valid and plays as silence of length 0.
class AudioClip {
public:
    /// An empty clip with a name.
    explicit AudioClip(std::string name = {});
    /// A clip from interleaved samples at kAudioSampleRate; channels 1 (duplicated to both sides) or 2. Any other
    /// channel count, or a sample count that is not a whole number of frames, gives an empty clip and an error line.
    AudioClip(std::string name, const std::vector<float>& samples, int channels);

    /// A streamed clip over Ogg Vorbis bytes (one or two channels at kAudioSampleRate); bytes that are not such a
    /// stream give an empty clip and an error line.
    static std::shared_ptr<const AudioClip> FromOgg(std::string name, std::vector<unsigned char> bytes);

    /// Loads a sound file: an ".ogg" file is kept compressed and streamed, anything else is a WAV file in any format
    /// SDL reads, decoded and converted. A missing or unreadable file writes an error line naming the file and
    /// gives an empty clip named after it.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);

    /// The clip's name: the file name without folder and extension for loaded clips.
    const std::string& Name() const { return name_; }
    /// Number of stereo frames.
    size_t FrameCount() const { return frameCount_; }
    /// Length in seconds.
    double Length() const { return static_cast<double>(FrameCount()) / kAudioSampleRate; }
    /// True when the clip holds no frames.
    bool Empty() const { return frameCount_ == 0; }
    /// True for a clip decoded while it plays; its Samples() are then empty.
    bool Streamed() const { return encoded_ != nullptr; }
    /// Interleaved stereo samples, FrameCount() * 2 of them for a decoded clip.
    const float* Samples() const { return samples_.data(); }
    /// A decoder positioned at the start of a streamed clip; null for a decoded or empty clip. Main thread (it
    /// allocates); the stream is then read by the mixing thread.
    std::unique_ptr<AudioStream> OpenStream() const;
    /// Bytes the clip holds in memory: decoded samples or compressed stream.
    size_t MemoryBytes() const;

private:
    std::string name_;
    std::vector<float> samples_;
    EncodedAudio encoded_;
    size_t frameCount_ = 0;
};

/// Loads each clip once and hands out the same shared clip for the same path; failed loads are cached as empty
/// clips so that the error line is written once. Main thread only.
class AudioClipCache {
public:
    /// Relative paths are resolved against root (an empty root leaves them as given).
    explicit AudioClipCache(std::string root = {});

    /// The clip for a path such as "sfx/score_1.wav"; never null.
    std::shared_ptr<const AudioClip> Get(const std::string& path);
    /// Forgets every clip; voices keep the clips they hold.
    void Clear() { clips_.clear(); }
    /// Number of cached paths.
    size_t Size() const { return clips_.size(); }

private:
    std::string root_;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

} // namespace engine
