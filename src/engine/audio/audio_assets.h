#pragma once

#include "engine/scene/field_codec.h"

#include <string>

namespace engine {

/// A sound file named in scene data, such as "sfx/score_1.wav" or "music/menu_loop.ogg". Relative paths are looked
/// up among the generated sounds first and then in the asset folder; an empty path means no clip.
struct AudioClipAsset {
    std::string path;

    /// True when a path is set.
    bool IsSet() const { return !path.empty(); }
    bool operator==(const AudioClipAsset&) const = default;
};

/// The audio mixer named in scene data. The game has one mixer, AudioSystem::kMainMixerName; an empty name means
/// none was set.
struct AudioMixerAsset {
    std::string name;

    /// True when a mixer is named.
    bool IsSet() const { return !name.empty(); }
};

/// Clips are written as a path string; null or "" leaves the field without a clip.
template <> struct FieldCodec<AudioClipAsset> {
    static bool Read(const Json& value, AudioClipAsset& out, LoadContext& ctx);
    static void Remap(AudioClipAsset&, const RefRemap&) {}
};

/// Mixers are written by name; only the game's one mixer is accepted so that a typo shows at load.
template <> struct FieldCodec<AudioMixerAsset> {
    static bool Read(const Json& value, AudioMixerAsset& out, LoadContext& ctx);
    static void Remap(AudioMixerAsset&, const RefRemap&) {}
};

} // namespace engine
