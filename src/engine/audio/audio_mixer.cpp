/*
 * Keeps a tree of named volume groups and turns their decibel levels into linear gains that
 * another thread can read. Adding a group or changing a level reruns RefreshGains over the whole
 * table, so EffectiveGain needs no more than one atomic load. Exposed parameters are a second set
 * of names that lead to a group's level: setting a parameter and setting its group change the same
 * value.
 */
#include "engine/audio/audio_mixer.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const std::string kEmptyName;

// std::clamp lets NaN through, so both callers deal with NaN before they get here.
float HoldDecibels(float decibels) {
    return std::clamp(decibels, kSilentDecibels, kMaxDecibels);
}

} // namespace

float DecibelsToGain(float decibels) {
    if (std::isnan(decibels) || decibels <= kSilentDecibels) {
        return 0.0f;
    }
    // The divisor 20 makes this an amplitude ratio: -20 dB gives 0.1, 0 dB gives 1 and the cap of
    // +20 dB gives 10.
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float GainToDecibels(float gain) {
    if (std::isnan(gain) || gain <= 0.0f) {
        return kSilentDecibels;
    }
    return HoldDecibels(20.0f * std::log10(gain));
}

AudioMixer::AudioMixer() {
    // A slot without a group holds 0, so an index that is in range but not yet in use is silent.
    for (auto& gain : gains_) {
        gain.store(0.0f, std::memory_order_relaxed);
    }
    const int master = AddGroup("Master", kNoGroup);
    const int music = AddGroup("Music", master);
    const int sfx = AddGroup("Sfx", master);
    ExposeParameter("MasterVolume", master);
    ExposeParameter("MusicVolume", music);
    ExposeParameter("SfxVolume", sfx);
}

int AudioMixer::AddGroup(std::string_view name, int parent) {
    // A taken name wins before the parent is looked at, so adding it again under another parent
    // does not move the group.
    if (const int existing = FindGroup(name); existing != kNoGroup) {
        return existing;
    }
    // The parent must already exist and so has a lower index than its child. RefreshGains depends
    // on that order, and it also rules out cycles.
    if (parent != kNoGroup && (parent < 0 || parent >= GroupCount())) {
        Log::Error("audio mixer: unknown parent group for " + std::string(name));
        return kNoGroup;
    }
    if (GroupCount() >= kMaxGroups) {
        Log::Error("audio mixer: no room for group " + std::string(name));
        return kNoGroup;
    }
    groups_.push_back(Group{std::string(name), parent, 0.0f});
    RefreshGains();
    return GroupCount() - 1;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (int i = 0; i < GroupCount(); ++i) {
        if (groups_[i].name == name) {
            return i;
        }
    }
    return kNoGroup;
}

const std::string& AudioMixer::GroupName(int group) const {
    return group >= 0 && group < GroupCount() ? groups_[group].name : kEmptyName;
}

bool AudioMixer::SetGroupDecibels(int group, float decibels) {
    if (group < 0 || group >= GroupCount() || std::isnan(decibels)) {
        return false;
    }
    groups_[group].decibels = HoldDecibels(decibels);
    RefreshGains();
    return true;
}

float AudioMixer::GroupDecibels(int group) const {
    return group >= 0 && group < GroupCount() ? groups_[group].decibels : kSilentDecibels;
}

float AudioMixer::EffectiveGain(int group) const {
    if (group == kNoGroup) {
        return 1.0f;
    }
    // Checked against the fixed table size and not GroupCount(), because groups_ is a plain vector
    // that the main thread may be growing.
    if (group < 0 || group >= kMaxGroups) {
        return 0.0f;
    }
    return gains_[group].load(std::memory_order_relaxed);
}

bool AudioMixer::ExposeParameter(std::string_view name, int group) {
    if (group < 0 || group >= GroupCount()) {
        return false;
    }
    const bool taken = std::any_of(parameters_.begin(), parameters_.end(),
                                   [&](const Parameter& parameter) { return parameter.name == name; });
    if (taken) {
        return false;
    }
    parameters_.push_back(Parameter{std::string(name), group});
    return true;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    for (const Parameter& parameter : parameters_) {
        if (parameter.name == name) {
            return SetGroupDecibels(parameter.group, decibels);
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    for (const Parameter& parameter : parameters_) {
        if (parameter.name == name) {
            value = GroupDecibels(parameter.group);
            return true;
        }
    }
    return false;
}

void AudioMixer::RefreshGains() {
    // Parents are always added before their children, so one forward pass sees every parent's final gain.
    for (int i = 0; i < GroupCount(); ++i) {
        const float own = DecibelsToGain(groups_[i].decibels);
        // Gains multiply down the tree: a parent at -20 dB (0.1) with a child at -20 dB gives the
        // child 0.01, and a silent parent silences its whole branch.
        const float parent = groups_[i].parent == kNoGroup ? 1.0f : gains_[groups_[i].parent].load();
        gains_[i].store(own * parent, std::memory_order_relaxed);
    }
}

} // namespace engine
