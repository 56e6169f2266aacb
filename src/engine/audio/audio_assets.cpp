/*
 * Reads sound clip and mixer fields from scene JSON: null clears the field, an accepted string is
 * stored, and anything else adds an error to the load context and leaves the field unchanged.
 */
#include "engine/audio/audio_assets.h"

#include "engine/audio/audio_system.h"

namespace engine {

bool FieldCodec<AudioClipAsset>::Read(const Json& value, AudioClipAsset& out, LoadContext& ctx) {
    if (value.is_null()) {
        out.path.clear();
        return true;
    }
    if (!value.is_string()) {
        ctx.Error("expected a sound file path, found " + JsonTypeName(value));
        return false;
    }
    // Only the text is kept; the file is not opened here, so a wrong path is not noticed at this
    // point.
    out.path = value.get<std::string>();
    return true;
}

bool FieldCodec<AudioMixerAsset>::Read(const Json& value, AudioMixerAsset& out, LoadContext& ctx) {
    if (value.is_null()) {
        out.name.clear();
        return true;
    }
    if (!value.is_string()) {
        ctx.Error("expected an audio mixer name, found " + JsonTypeName(value));
        return false;
    }
    const std::string name = value.get<std::string>();
    if (!name.empty() && name != AudioSystem::kMainMixerName) {
        ctx.Error("unknown audio mixer '" + name + "'; the game has one mixer, \"" + AudioSystem::kMainMixerName +
                  "\"");
        return false;
    }
    out.name = name;
    return true;
}

} // namespace engine
