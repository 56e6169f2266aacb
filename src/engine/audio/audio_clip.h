#pragma once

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

/// Immutable sound data: interleaved float stereo at kAudioSampleRate. Shared between voices through shared_ptr;
/// an empty clip is valid and plays as silence of length 0.
class AudioClip {
public:
    /// An empty clip with a name.
    explicit AudioClip(std::string name = {});
    /// A clip from interleaved samples at kAudioSampleRate; channels 1 (duplicated to both sides) or 2. Any other
    /// channel count, or a sample count that is not a whole number of frames, gives an empty clip and an error line.
    AudioClip(std::string name, const std::vector<float>& samples, int channels);

    /// Loads a WAV file in any format SDL reads and converts it; a missing or unreadable file writes an error line
    /// naming the file and gives an empty clip named after it.
    static std::shared_ptr<const AudioClip> Load(const std::string& path);

    /// The clip's name: the file name without folder and extension for loaded clips.
    const std::string& Name() const { return name_; }
    /// Number of stereo frames.
    size_t FrameCount() const { return samples_.size() / kAudioChannels; }
    /// Length in seconds.
    double Length() const { return static_cast<double>(FrameCount()) / kAudioSampleRate; }
    /// True when the clip holds no frames.
    bool Empty() const { return samples_.empty(); }
    /// Interleaved stereo samples, FrameCount() * 2 of them.
    const float* Samples() const { return samples_.data(); }

private:
    std::string name_;
    std::vector<float> samples_;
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
