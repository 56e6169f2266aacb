/*
 * Describes the audio components to the engine's registry, giving each type, field and operation a
 * string name tied to its C++ member. The names are separate from the members, so renaming a
 * member in C++ leaves its registered name as it was.
 */
#include "audio/register_audio.h"

#include "audio/music_manager.h"
#include "audio/music_playlist.h"
#include "audio/pitch_variation.h"
#include "audio/select_random_audio_clip.h"
#include "audio/sound_on_off.h"
#include "audio/sound_on_off_mixer.h"
#include "audio/wait_and_play_sound.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"

namespace game {

void RegisterAudio(engine::Registry& registry) {
    // A new RepeatMode value needs its own entry here to have a registered name.
    registry.Enum<RepeatMode>(
        "RepeatMode", {{"Playlist", RepeatMode::Playlist}, {"Track", RepeatMode::Track}, {"None", RepeatMode::None}});

    // Some of these members are private; the friend declaration in MusicManager lets this function
    // reach them. Volume, SetVolume and PlaySong are not registered and stay calls for C++ code.
    registry.Component<MusicManager>("MusicManager")
        .Field("_volume", &MusicManager::_volume)
        .Field("Playlist", &MusicManager::Playlist)
        .Field("Shuffle", &MusicManager::Shuffle)
        .Field("Repeat", &MusicManager::Repeat)
        .Field("FadeDuration", &MusicManager::FadeDuration)
        .Field("PlayOnCreate", &MusicManager::PlayOnCreate)
        .Operation("Play", &MusicManager::Play)
        .Operation("Stop", &MusicManager::Stop)
        .Operation("Next", &MusicManager::Next)
        .Operation("ChangePlaylist", &MusicManager::ChangePlaylist);

    // ChangePlaylist copies volume, Shuffle, Repeat, PlayOnCreate and FadeDuration from here over
    // the manager's own values.
    registry.Component<MusicPlaylist>("MusicPlaylist")
        .Field("ActivateOnCreate", &MusicPlaylist::ActivateOnCreate)
        .Field("OverwriteExistingPlaylist", &MusicPlaylist::OverwriteExistingPlaylist)
        .Field("MusicList", &MusicPlaylist::MusicList)
        .Field("volume", &MusicPlaylist::volume)
        .Field("Shuffle", &MusicPlaylist::Shuffle)
        .Field("Repeat", &MusicPlaylist::Repeat)
        .Field("PlayOnCreate", &MusicPlaylist::PlayOnCreate)
        .Field("FadeDuration", &MusicPlaylist::FadeDuration);

    // The settings key is a constant in the source file, so it is no field, and each SoundOnOff
    // shares the same stored state.
    registry.Component<SoundOnOff>("SoundOnOff")
        .Field("targetRenderer", &SoundOnOff::targetRenderer)
        .Field("soundOnSprite", &SoundOnOff::soundOnSprite)
        .Field("soundOffSprite", &SoundOnOff::soundOffSprite)
        .Operation("SwitchSound", &SoundOnOff::SwitchSound);

    // Here the settings key and the mixer parameter are fields, so two of these components can
    // switch different groups and store their states apart.
    registry.Component<SoundOnOffMixer>("SoundOnOffMixer")
        .Field("myMixer", &SoundOnOffMixer::myMixer)
        .Field("variableNameOnMixer", &SoundOnOffMixer::variableNameOnMixer)
        .Field("savedSettingVariable", &SoundOnOffMixer::savedSettingVariable)
        .Field("targetImage", &SoundOnOffMixer::targetImage)
        .Field("soundOnSprite", &SoundOnOffMixer::soundOnSprite)
        .Field("soundOffSprite", &SoundOnOffMixer::soundOffSprite)
        .Field("targetText", &SoundOnOffMixer::targetText)
        .Field("onText", &SoundOnOffMixer::onText)
        .Field("offText", &SoundOnOffMixer::offText)
        .Operation("TurnOn", &SoundOnOffMixer::TurnOn)
        .Operation("TurnOff", &SoundOnOffMixer::TurnOff)
        .Operation("SwitchSound", &SoundOnOffMixer::SwitchSound);

    // The audio source is not a field because OnStart looks it up on the object.
    registry.Component<PitchVariation>("PitchVariation")
        .Field("minValue", &PitchVariation::minValue)
        .Field("maxValue", &PitchVariation::maxValue)
        .Field("keepSwitching", &PitchVariation::keepSwitching);

    // SelectClip is an operation as well as the start action, so a new clip can be drawn later.
    registry.Component<SelectRandomAudioClip>("SelectRandomAudioClip")
        .Field("availableClips", &SelectRandomAudioClip::availableClips)
        .Operation("SelectClip", &SelectRandomAudioClip::SelectClip);

    // No operation is registered: the delay begins in OnStart.
    registry.Component<WaitAndPlaySound>("WaitAndPlaySound")
        .Field("waitingTime", &WaitAndPlaySound::waitingTime)
        .Field("audioclip", &WaitAndPlaySound::audioclip);
}

} // namespace game
