#pragma once

#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/scene/world_system.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioSource;

/// The world's sound: owns the output device (opened on first use), loads clips named in scene data, keeps the
/// listener's master volume and pause, and moves the sound on by the real frame time at the end of every frame, so
/// music and effects go on while the time scale is 0.
class AudioSystem : public WorldSystem {
public:
    /// Name of the game's one mixer in scene data.
    static constexpr const char* kMainMixerName = "Main";

    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The backend used when nothing asked for one: Silent when SDL_AUDIODRIVER is "dummy", else Sdl.
    static AudioBackend DefaultBackend();
    /// Picks the backend (hosts without sound ask for Silent). Takes effect at once while no voice exists; later
    /// calls that would change the backend of a device in use are ignored.
    void UseBackend(AudioBackend backend);
    /// The output device, opened with the chosen backend on first use.
    AudioDevice& Device();
    /// True once the device is open.
    bool HasDevice() const { return device_ != nullptr; }

    /// The mixer of the device (groups "Master", "Music", "Sfx"; parameters "MasterVolume", "MusicVolume",
    /// "SfxVolume" in dB).
    AudioMixer& Mixer() { return Device().Mixer(); }
    /// The mixer a scene-data mixer names, or null when none is named.
    AudioMixer* FindMixer(const AudioMixerAsset& mixer);

    /// The clip of a scene-data path, loaded once; null for an empty path. A missing or unreadable file writes one
    /// error line and gives an empty clip, which plays as silence.
    std::shared_ptr<const AudioClip> LoadClip(const AudioClipAsset& clip);
    /// Puts a clip made in memory under a path, so that scene data and tests can name it without a file.
    void RegisterClip(const std::string& path, std::shared_ptr<const AudioClip> clip);
    /// The file a relative path stands for: in the generated sounds when it exists there, else in the asset folder.
    std::string ResolveClipPath(const std::string& path) const;

    /// The listener's volume 0..1 (held within), scaling every sound, music included.
    void SetMasterVolume(float volume);
    /// The listener's volume 0..1.
    float MasterVolume() const { return masterVolume_; }
    /// Holds every source where it is (they still count as playing) and silences one-shots; false resumes them.
    void SetPaused(bool paused);
    /// True while the listener is paused.
    bool Paused() const { return paused_; }

    /// Pushes the sources' fields to their voices and advances the device by the real frame time.
    void OnFrameEnd(World& world) override;
    /// After every other system, so that sounds started this frame are mixed from this frame on.
    int Order() const override { return 1000; }

    /// Called by AudioSource; not for game code.
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);

private:
    void ApplyMasterVolume();

    World& world_;
    std::optional<AudioBackend> backend_;
    std::unique_ptr<AudioDevice> device_;
    AudioClipCache files_;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::vector<AudioSource*> sources_;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
};

} // namespace engine
