#pragma once

// A scene's choice of background music: on start it hands its tracks, volume, shuffle, repeat mode and fade length
// to the app-wide MusicManager, which fades out the old music and plays this list, and it removes the lists of
// earlier scenes. It survives scene loads until a later list takes over.

#include "engine/audio/audio_assets.h"
#include "engine/scene/component.h"

#include <vector>

namespace game {

/// What the music does at the end of a track or of the list; stored as a 32-bit integer.
enum class RepeatMode : int {
    Playlist = 0, ///< after the last track start again with the first
    Track = 1,    ///< play the same track again and again
    None = 2,     ///< stop after the last track
};

class MusicPlaylist : public engine::Component {
public:
    bool ActivateOnCreate = true;
    bool OverwriteExistingPlaylist = true;
    std::vector<engine::AudioClipAsset> MusicList;
    float volume = 1.0f;
    bool Shuffle = false;
    RepeatMode Repeat = RepeatMode::Playlist;
    bool PlayOnCreate = false;
    float FadeDuration = 0.0f;

    void OnStart() override;
};

} // namespace game
