/*
 * Runs the background music as nested routines on one audio source. PlayMusicList picks a track
 * and waits on PlaySongE, which plays the clip, starts FadeIn beside itself and waits on FadeOut
 * near the end; when the source falls silent, control returns to the list for the next track.
 * ChangePlaylist and Stop cancel every routine before starting their own, so that no old fade
 * keeps writing the volume. The routines share _counter, the current index, _volume, the level
 * that fades scale, and listRoutines_, which keeps Play from starting a second list.
 */
#include "audio/music_manager.h"

#include "behaviours/shuffle_array.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// Counts a list routine as running for as long as its frame lives, however it ends (done, stopped, destroyed).
class RunningGuard {
public:
    explicit RunningGuard(int& count) : count_(count) { ++count_; }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;
    ~RunningGuard() { --count_; }

private:
    int& count_;
};

// Clamped to 0..1, and 0 for an empty range, which avoids dividing by zero. From 176 to 180, a
// value of 179 gives 0.75.
float Fraction(double from, double to, double value) {
    if (to <= from) {
        return 0.0f;
    }
    return static_cast<float>(std::clamp((value - from) / (to - from), 0.0, 1.0));
}

} // namespace

MusicManager* MusicManager::Instance = nullptr;

void MusicManager::OnCreate() {
    // The first manager stays; a later one destroys its own object and touches nothing else.
    if (Instance != nullptr && Instance != this) {
        GetWorld().Destroy(GetObject());
        return;
    }
    GetWorld().DontDestroyOnLoad(GetObject());
    Instance = this;
    _source = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    if (_source) {
        _source->playOnAwake = false;
    }
    // With a fade the source starts silent, and FadeIn raises it once a track plays.
    if (FadeDuration > 0) {
        if (_source) {
            _source->volume = 0.0f;
        }
    } else {
        SetVolume(_volume);
    }
    if (Playlist) {
        if (!Playlist->MusicList.empty()) {
            if (_source) {
                _source->clip = Playlist->MusicList.front();
            }
        } else {
            engine::Log::Error("There is no music in the list");
        }
        if (PlayOnCreate) {
            Play();
        }
    }
}

void MusicManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the manager that stays.
    if (Instance == this) {
        Instance = nullptr;
    }
}

float MusicManager::Volume() const {
    return _source ? _source->volume : 0.0f;
}

void MusicManager::SetVolume(float value) {
    // Fades in and out scale _volume, so a running one carries on towards the new level.
    _volume = value;
    if (_source) {
        _source->volume = value;
    }
}

void MusicManager::Play() {
    // A second list routine would race the first for the counter, skipping and reordering tracks.
    if (Playlist && listRoutines_ == 0) {
        StartRoutine(PlayMusicList());
    }
}

void MusicManager::Stop(bool fade) {
    // Also cancels a fade in, which would otherwise raise the volume against the fade out.
    // _counter is kept, so a later Play goes on from there.
    StopAllRoutines();
    if (fade) {
        StartRoutine(StopWithFade());
    } else if (_source) {
        _source->Stop();
    }
}

void MusicManager::Next() {
    if (_source) {
        // PlaySongE sees the source stopped and returns, and the list routine then picks the next
        // track; in Track mode that is the same one again.
        _source->Stop();
    }
}

void MusicManager::ChangePlaylist(MusicPlaylist* list) {
    if (list == nullptr) {
        return;
    }
    Playlist = engine::Ref<MusicPlaylist>(list);
    _volume = list->volume;
    // Music still playing keeps its volume here, since StopWithFade starts from what is heard.
    if (_source && !_source->IsPlaying()) {
        _source->volume = _volume;
    }
    Shuffle = list->Shuffle;
    if (Shuffle) {
        ShuffleArray::ShuffleList(list->MusicList);
    }
    Repeat = list->Repeat;
    PlayOnCreate = list->PlayOnCreate;
    // The list routine adds one before it plays, so -1 makes track 0 the first.
    _counter = -1;
    // Set before the old music fades, so that fade already takes the new list's length.
    FadeDuration = list->FadeDuration;
    StopAllRoutines();
    StartRoutine(ChangePlaylistE());
}

void MusicManager::PlaySong(engine::AudioClipAsset clip) {
    StartRoutine(PlaySongE(std::move(clip)));
}

int MusicManager::TrackCount() const {
    return Playlist ? static_cast<int>(Playlist->MusicList.size()) : 0;
}

engine::Routine MusicManager::PlayMusicList() {
    const RunningGuard running(listRoutines_);
    while (true) {
        const int count = TrackCount();
        if (count == 0 && Repeat == RepeatMode::Playlist) {
            // An empty list has nothing to repeat: say so once and wait quietly for tracks.
            engine::Log::Info("music list length: 0");
            co_await engine::WaitUntil([this] { return TrackCount() > 0; });
            continue;
        }
        // With three tracks the counter runs 0, 1, 2; at 3 it returns to 0 in Playlist mode, while
        // None ends the routine.
        if (Repeat != RepeatMode::Track) {
            _counter += 1;
            engine::Log::Info("music list counter: " + std::to_string(_counter));
            engine::Log::Info("music list length: " + std::to_string(count));
            if (_counter >= count) {
                if (Repeat == RepeatMode::None) {
                    engine::Log::Info("music list completed _ no repeat");
                    co_return;
                }
                _counter = 0;
            }
        } else if (_counter < 0 || _counter >= count) {
            // A list just taken in Track mode has no current track yet: repeat its first one.
            _counter = 0;
        }
        if (count > 0) {
            co_await PlaySongE(Playlist->MusicList[static_cast<size_t>(_counter)]);
        } else {
            // Reached with an empty list in Track mode only; the wait keeps the loop from spinning
            // within one frame.
            co_await engine::NextFrame();
        }
    }
}

engine::Routine MusicManager::PlaySongE(engine::AudioClipAsset clip) {
    if (!_source) {
        co_return;
    }
    _source->Stop();
    _source->clip = std::move(clip);
    _source->Play();
    engine::Log::Info("play music list, counter: " + std::to_string(_counter));
    // Started rather than awaited, so the loop below can watch for the end of the track during the
    // fade in.
    StartRoutine(FadeIn());
    if (!_source->IsPlaying()) {
        // A missing or empty clip never plays; without this wait a list of such clips would spin within one frame.
        co_await engine::NextFrame();
        co_return;
    }
    while (_source && _source->IsPlaying()) {
        // A 180 second clip with a 4 second fade starts fading out at 176.
        if (_source->ClipLength() - _source->PlaybackTime() <= FadeDuration) {
            co_await FadeOut();
            // FadeOut returns at once when there is no fade, so this wait lets the frame go on.
            co_await engine::NextFrame();
        } else {
            co_await engine::NextFrame();
        }
    }
}

engine::Routine MusicManager::FadeIn() {
    if (FadeDuration <= 0) {
        // Without a fade the track plays at the list's volume, whatever an earlier fade left on the source.
        if (_source) {
            _source->volume = _volume;
        }
        co_return;
    }
    float fade = 0.0f;
    while (_source && fade < 1.0f && _source->IsPlaying()) {
        // Follows the playback position: one second into a 4 second fade gives 0.25 of _volume.
        fade = Fraction(0.0, FadeDuration, _source->PlaybackTime());
        _source->volume = _volume * fade;
        co_await engine::NextFrame();
    }
    if (_source) {
        _source->volume = _volume;
    }
}

engine::Routine MusicManager::FadeOut() {
    if (FadeDuration <= 0 || !_source) {
        co_return;
    }
    const double length = _source->ClipLength();
    const double startTime = length - FadeDuration;
    float fade = 0.0f;
    while (_source && fade < 1.0f && _source->IsPlaying()) {
        fade = Fraction(startTime, length, _source->PlaybackTime());
        _source->volume = _volume * (1.0f - fade);
        co_await engine::NextFrame();
    }
    if (_source) {
        _source->volume = 0.0f;
    }
}

engine::Routine MusicManager::StopWithFade() {
    if (!_source) {
        co_return;
    }
    if (FadeDuration <= 0) {
        _source->Stop();
        co_return;
    }
    // The fade starts from what is heard now, which may be an earlier list's volume or a fade in midway.
    const float from = std::max(0.0f, _source->volume);
    float fade = 0.0f;
    do {
        fade += GetTime().unscaledDeltaTime / FadeDuration;
        // The last step can take fade past 1, hence the floor at 0.
        _source->volume = std::max(0.0f, from * (1.0f - fade));
        co_await engine::NextFrame();
    } while (_source && fade < 1.0f);
    if (_source) {
        _source->Stop();
    }
}

engine::Routine MusicManager::ChangePlaylistE() {
    // Counts from the start of the fade out, so a Play during it starts no second list. The nested
    // PlayMusicList adds its own count.
    const RunningGuard running(listRoutines_);
    if (_source && _source->IsPlaying()) {
        co_await StopWithFade();
    }
    co_await PlayMusicList();
}

} // namespace game
