#pragma once

#include <array>
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Volume at or below which a group is silent, in decibels.
inline constexpr float kSilentDecibels = -80.0f;
/// Loudest volume a group accepts, in decibels.
inline constexpr float kMaxDecibels = 20.0f;

/// Linear gain of a level in decibels; kSilentDecibels or less gives exactly 0, NaN gives 0.
float DecibelsToGain(float decibels);
/// Level in decibels of a linear gain; 0 or less gives kSilentDecibels, the result is held within [-80, +20].
float GainToDecibels(float gain);

/// Named output groups in a tree (every group but the root has a parent) with a volume in decibels, plus float
/// parameters exposed by name that drive a group's volume. Configured on the main thread; the mixing thread reads
/// only the effective gains, which are atomics, so no lock is needed between the two.
class AudioMixer {
public:
    /// Index meaning "not routed through any group".
    static constexpr int kNoGroup = -1;
    /// Most groups one mixer holds; the fixed size keeps the gains readable from the audio thread without locking.
    static constexpr int kMaxGroups = 32;

    /// Creates the usual tree: "Master" with the children "Music" and "Sfx", exposed as "MasterVolume",
    /// "MusicVolume" and "SfxVolume", all at 0 dB.
    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Adds a group under parent (kNoGroup for another root); returns its index, or the existing index when the
    /// name is taken, or kNoGroup (with an error line) when the mixer is full or the parent is unknown.
    int AddGroup(std::string_view name, int parent);
    /// Index of the group with this name, or kNoGroup.
    int FindGroup(std::string_view name) const;
    /// Name of a group; empty for an unknown index.
    const std::string& GroupName(int group) const;
    /// Number of groups.
    int GroupCount() const { return static_cast<int>(groups_.size()); }

    /// Sets a group's own volume in decibels, held within [-80, +20]; false for an unknown group or NaN.
    bool SetGroupDecibels(int group, float decibels);
    /// A group's own volume in decibels; kSilentDecibels for an unknown group.
    float GroupDecibels(int group) const;
    /// Linear gain of a group including all its ancestors; 1 for kNoGroup, 0 for an unknown index. Any thread.
    float EffectiveGain(int group) const;

    /// Exposes a group's volume under a parameter name; false when the group is unknown or the name is taken.
    bool ExposeParameter(std::string_view name, int group);
    /// Sets an exposed parameter in decibels (held within [-80, +20]); false for an unknown name or NaN.
    bool SetFloat(std::string_view name, float decibels);
    /// Reads an exposed parameter in decibels into value; false (value untouched) for an unknown name.
    bool GetFloat(std::string_view name, float& value) const;

private:
    struct Group {
        std::string name;
        int parent = kNoGroup;
        float decibels = 0.0f;
    };
    struct Parameter {
        std::string name;
        int group = kNoGroup;
    };

    void RefreshGains();

    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
    std::array<std::atomic<float>, kMaxGroups> gains_{};
};

} // namespace engine
