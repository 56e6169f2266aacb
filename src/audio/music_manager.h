#pragma once

// The app-wide background music: one source on its own object that survives every scene load and plays the
// current scene's playlist, fading each track in over its first seconds and out over its last (following the
// playback position), and fading out in real time when the music is stopped or the list changes.

#include "audio/music_playlist.h"
#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace engine {
class Registry;
}

namespace game {

void RegisterAudio(engine::Registry& registry);

class MusicManager : public engine::Component {
public:
    static MusicManager* Instance;

    engine::Ref<MusicPlaylist> Playlist;

    void OnCreate() override;
    void OnDestroy() override;

    /// The source's current volume, faded value included.
    float Volume() const;
    /// Sets the target volume and the source's volume at once.
    void SetVolume(float value);
    /// Starts the list when no list plays; while one plays it changes nothing.
    void Play();
    /// Cancels every routine, then fades out in real time (fade) or cuts the music at once.
    void Stop(bool fade);
    /// Ends the current track; the list routine goes on with the next one.
    void Next();
    /// Takes the list's settings and plays it from its beginning, fading out what plays first.
    void ChangePlaylist(MusicPlaylist* list);
    /// Plays one clip outside the list without moving the counter.
    void PlaySong(engine::AudioClipAsset clip);

private:
    friend void RegisterAudio(engine::Registry& registry);

    engine::Routine PlayMusicList();
    engine::Routine PlaySongE(engine::AudioClipAsset clip);
    engine::Routine FadeIn();
    engine::Routine FadeOut();
    engine::Routine StopWithFade();
    engine::Routine ChangePlaylistE();

    int TrackCount() const;

    float _volume = 1.0f;
    bool Shuffle = false;
    RepeatMode Repeat = RepeatMode::Playlist;
    float FadeDuration = 0.0f;
    bool PlayOnCreate = false;
    engine::Ref<engine::AudioSource> _source;
    int _counter = -1;
    int listRoutines_ = 0; // list routines alive (a list playing or about to after a change)
};

} // namespace game
