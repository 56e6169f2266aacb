/*
 * Drives the music manager and its playlists through a headless host, frame by frame, and checks
 * fades, track order, stopping, and what happens to the music over scene loads. The clips are
 * silent, so their lengths matter and their sound does not. Tests usually jump the playback
 * position instead of waiting, then read the manager's volume and the source's clip. Track starts
 * are counted through the captured log. The manager is reached through a static instance, so a
 * scene containing one has to be loaded before the accessors are used.
 */
#include "audio/music_manager.h"
#include "audio/music_playlist.h"
#include "audio/register_audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/engine_components.h"
#include "engine/host/headless_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioSource;
using game::MusicManager;
using game::MusicPlaylist;

// One channel of zeros, so the vector size is the length in sample frames: 0.25 seconds gives a
// quarter of kAudioSampleRate. A fractional frame is cut off.
std::shared_ptr<const engine::AudioClip> SilentClip(double seconds) {
    const auto frames = static_cast<size_t>(seconds * engine::kAudioSampleRate);
    return std::make_shared<engine::AudioClip>("track", std::vector<float>(frames, 0.0f), 1);
}

// Both components sit on one object because Source() looks up the AudioSource beside the manager.
constexpr const char* kManager = R"({"name": "Music", "components": [
    {"type": "AudioSource", "outputAudioMixerGroup": "Music"}, {"type": "MusicManager"}]})";

// The fields are pasted in unescaped after a comma, so they must be at least one complete JSON
// member, without a trailing comma.
std::string Playlist(const std::string& name, const std::string& fields) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "MusicPlaylist", )" + fields + "}]}";
}

class MusicManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents(registry);
        game::RegisterAudio(registry);
        NewHost();
    }
    void NewHost() {
        // Destroys the old host before building the next. Assigning alone would construct the new
        // one first, and two worlds would briefly share the static MusicManager::Instance.
        host.reset();
        host = std::make_unique<engine::HeadlessHost>(registry);
        auto& audio = host->GetWorld().GetSystem<engine::AudioSystem>();
        // Clips belong to the host's own audio system, so they are registered again for each new
        // host.
        audio.RegisterClip("test/long.wav", SilentClip(60.0));
        audio.RegisterClip("test/short.wav", SilentClip(5.0));
        for (const char* name : {"test/t0.wav", "test/t1.wav", "test/t2.wav", "test/t3.wav", "test/t4.wav"}) {
            audio.RegisterClip(name, SilentClip(0.25));
        }
    }
    void Load(const std::vector<std::string>& objects) {
        std::string json = R"({"objects": [)";
        for (size_t i = 0; i < objects.size(); ++i) {
            json += (i > 0 ? "," : "") + objects[i];
        }
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on
        // after the failure is recorded.
        ASSERT_TRUE(host->LoadSceneJson(json + "]}")) << log.Errors();
    }
    MusicManager& Manager() { return *MusicManager::Instance; }
    AudioSource& Source() { return *Manager().GetComponent<AudioSource>(); }
    size_t Count(const std::string& line) const {
        return static_cast<size_t>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                                 [&](const engine::LogCapture::Line& l) { return l.text == line; }));
    }
    size_t PlayLines() const {
        return static_cast<size_t>(std::count_if(log.Lines().begin(), log.Lines().end(), [](const auto& l) {
            // Matches the start of the line, since a changing counter follows the prefix.
            return l.text.rfind("play music list, counter: ", 0) == 0;
        }));
    }
    // The clip of every track started while stepping, in order.
    std::vector<std::string> PlayedTracks(int frames) {
        std::vector<std::string> played;
        // A start is seen as a growing log count, because comparing clip paths would miss a track
        // that follows itself. Starts logged before the call are left out, and several starts
        // within one frame would give one entry.
        size_t seen = PlayLines();
        for (int i = 0; i < frames; ++i) {
            host->Step(1);
            if (PlayLines() != seen) {
                seen = PlayLines();
                played.push_back(Source().clip.path);
            }
        }
        return played;
    }

    // Members are destroyed in reverse order, so the host goes first while the registry and log
    // still exist.
    engine::Registry registry;
    engine::LogCapture log;
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(MusicManagerTest, FadesFollowThePlaybackPosition) {
    Load({kManager, Playlist("List", R"("MusicList": ["test/long.wav", "test/short.wav"], "volume": 0.8,
                                       "FadeDuration": 2)")});
    host->Step(1);
    ASSERT_TRUE(Source().IsPlaying());
    EXPECT_EQ(Source().clip.path, "test/long.wav");
    EXPECT_FLOAT_EQ(Manager().Volume(), 0.0f);

    struct Point {
        double second;
        float volume;
    };
    // The volume follows the nearer end of the 60-second track: 1 second in is half of the
    // 2-second fade, 0.8 * 1/2 = 0.4, and second 59 leaves 1 second, again 0.4. A frame of fading
    // changes the volume by about 0.007, so the 1e-4 tolerance also requires the position just set
    // to be the one used.
    for (const Point& point : {Point{1, 0.4f}, Point{2, 0.8f}, Point{30, 0.8f}, Point{58, 0.8f}, Point{59, 0.4f}}) {
        Source().SetPlaybackTime(point.second);
        host->Step(1);
        EXPECT_NEAR(Manager().Volume(), point.volume, 1e-4) << "at second " << point.second;
    }

    // Leaves 0.05 seconds, about three frames at 60 a second; the limit of 30 gives slack.
    Source().SetPlaybackTime(59.95);
    ASSERT_TRUE(host->StepUntil([&] { return Source().clip.path == "test/short.wav"; }, 30));
    EXPECT_TRUE(Source().IsPlaying());
    EXPECT_FLOAT_EQ(Manager().Volume(), 0.0f) << "the next track fades in from silence";
}

TEST_F(MusicManagerTest, RepeatModesDecideWhatFollowsTheLastTrack) {
    const std::string tracks = R"("MusicList": ["test/t0.wav", "test/t1.wav", "test/t2.wav"])";
    struct Case {
        const char* repeat;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Playlist", {"test/t0.wav", "test/t1.wav", "test/t2.wav", "test/t0.wav", "test/t1.wav", "test/t2.wav"}},
        {"Track", {"test/t0.wav", "test/t0.wav", "test/t0.wav", "test/t0.wav", "test/t0.wav", "test/t0.wav"}},
        {"None", {"test/t0.wav", "test/t1.wav", "test/t2.wav"}},
    };
    for (const Case& c : cases) {
        // The completion line is counted per case, so lines from the case before must go.
        log.Clear();
        Load({kManager, Playlist("List", tracks + R"(, "Repeat": ")" + c.repeat + "\"")});
        // Six quarter-second tracks and a little more.
        std::vector<std::string> played = PlayedTracks(100);
        // 100 frames are about 1.67 seconds and six tracks take 1.5, so a repeating list may have
        // begun a seventh, which is trimmed. "None" stays untrimmed so that an extra track fails
        // the test. The min keeps resize from padding a list that came out too short.
        if (std::string(c.repeat) != "None") {
            played.resize(std::min(played.size(), c.expected.size()));
        }
        EXPECT_EQ(played, c.expected) << c.repeat;
        EXPECT_EQ(Count("music list completed _ no repeat"), std::string(c.repeat) == "None" ? 1u : 0u) << c.repeat;
        // A manager survives scene loads and a later copy removes itself, so without this the next
        // case would run on the old manager.
        host->GetWorld().DestroyImmediate(Manager().GetObject());
        host->Step(1);
    }
}

TEST_F(MusicManagerTest, ShuffledListKeepsItsOrderUntilTakenAgain) {
    Load({kManager, Playlist("List", R"("MusicList": ["test/t0.wav", "test/t1.wav", "test/t2.wav", "test/t3.wav",
                                                      "test/t4.wav"], "Shuffle": true)")});
    host->Step(1);
    auto* list = host->GetWorld().FindFirst<MusicPlaylist>();
    std::vector<std::string> order;
    // Shuffling reorders MusicList itself, so the order to expect is read from the component after
    // the first step. The sorted copy proves that no track was lost or doubled; a changed order is
    // not demanded, since a shuffle may yield the given one.
    for (const auto& clip : list->MusicList) {
        order.push_back(clip.path);
    }
    std::vector<std::string> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted,
              (std::vector<std::string>{"test/t0.wav", "test/t1.wav", "test/t2.wav", "test/t3.wav", "test/t4.wav"}));

    // The first track started before PlayedTracks began counting, so it is added by hand.
    std::vector<std::string> played = {Source().clip.path};
    for (const std::string& track : PlayedTracks(160)) {
        played.push_back(track);
    }
    ASSERT_GE(played.size(), 10u);
    // Ten tracks make two passes over five, so track 7 must equal order[2]: the second pass is not
    // shuffled anew.
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(played[i], order[i % order.size()]) << "track " << i;
    }
}

TEST_F(MusicManagerTest, StopWithFadeRunsInRealTimeUnderTimeScaleZero) {
    Load({kManager, Playlist("List", R"("MusicList": ["test/long.wav"], "volume": 0.8, "FadeDuration": 2)")});
    host->Step(1);
    // Moves past the fade in, so that the stop begins from the full 0.8.
    Source().SetPlaybackTime(10);
    host->Step(2);
    ASSERT_NEAR(Manager().Volume(), 0.8f, 1e-4);

    host->GetWorld().GetTime().timeScale = 0.0f;
    Manager().Stop(true);
    host->Step(59);
    // After 59 of the fade's 120 frames the volume is 0.8 * 61/120, about 0.4067. The tolerance is
    // one frame of fading, 0.8/120, plus rounding.
    EXPECT_NEAR(Manager().Volume(), 0.4f, 0.8f / 120.0f + 1e-4);
    EXPECT_TRUE(Source().IsPlaying());
    // The source stops one frame after the volume reaches 0, and the sum of float frame times may need one more.
    host->Step(62);
    EXPECT_FALSE(Source().IsPlaying());
    EXPECT_FLOAT_EQ(Manager().Volume(), 0.0f);

    // The time scale is still 0, so starting again must not depend on it either.
    Manager().Play();
    host->Step(1);
    ASSERT_TRUE(Source().IsPlaying());
    Manager().Stop(false);
    EXPECT_FALSE(Source().IsPlaying()) << "Stop(false) cuts at once";
}

TEST_F(MusicManagerTest, NextStartsTheFollowingTrackFromSilence) {
    Load({kManager, Playlist("List", R"("MusicList": ["test/long.wav", "test/short.wav"], "FadeDuration": 1)")});
    host->Step(1);
    Source().SetPlaybackTime(20);
    host->Step(2);
    ASSERT_FLOAT_EQ(Manager().Volume(), 1.0f);
    Manager().Next();
    // Two frames are too few for the 1-second fade out, so the new clip appearing here shows that
    // Next() cuts the old track. The new one is then at most about 2/60 of the way up.
    host->Step(2);
    EXPECT_EQ(Source().clip.path, "test/short.wav");
    EXPECT_LT(Manager().Volume(), 0.1f);
    // Long enough to finish the 1-second fade in, and well before the 5-second clip starts fading
    // out at second 4.
    host->StepSeconds(1.1);
    EXPECT_FLOAT_EQ(Manager().Volume(), 1.0f);
}

TEST_F(MusicManagerTest, SceneChangeHandsOverTheMusicOrKeepsIt) {
    Load({kManager, Playlist("MenuList", R"("MusicList": ["test/long.wav"], "FadeDuration": 0.5)")});
    host->Step(5);
    MusicManager* first = MusicManager::Instance;

    Load({kManager, Playlist("KeepList", R"("MusicList": ["test/short.wav"], "OverwriteExistingPlaylist": false)")});
    host->Step(5);
    EXPECT_EQ(MusicManager::Instance, first) << "a later copy of the manager removes itself";
    EXPECT_EQ(host->GetWorld().FindAll<MusicManager>().size(), 1u);
    EXPECT_EQ(Source().clip.path, "test/long.wav");
    EXPECT_NE(host->GetWorld().FindByName("MenuList"), nullptr);
    EXPECT_NE(host->GetWorld().FindByName("KeepList"), nullptr) << "a list survives loads even when not taken";

    // This scene brings no manager, so the list is played by the one that has lived on since the
    // first load.
    Load({Playlist("GameList", R"("MusicList": ["test/short.wav"], "FadeDuration": 0.5)")});
    host->Step(5);
    EXPECT_EQ(host->GetWorld().FindByName("MenuList"), nullptr);
    EXPECT_EQ(host->GetWorld().FindByName("KeepList"), nullptr);
    EXPECT_EQ(Source().clip.path, "test/long.wav") << "the old music fades out first";
    // The old track needs at most its half-second fade, 30 frames, to go quiet. After five frames
    // it must still be there, and 40 more are enough.
    ASSERT_TRUE(host->StepUntil([&] { return Source().clip.path == "test/short.wav"; }, 40));
    EXPECT_TRUE(Source().IsPlaying());
}

TEST_F(MusicManagerTest, EmptyListsFollowTheirRepeatMode) {
    // ActivateOnCreate is off, so the list reaches the manager through the "#list" reference. The
    // error is expected right after loading, before any frame has run.
    Load({R"({"name": "Music", "components": [{"type": "AudioSource"},
        {"type": "MusicManager", "Playlist": "#list", "PlayOnCreate": true}],
        "children": [{"name": "List", "id": "list", "components": [
            {"type": "MusicPlaylist", "ActivateOnCreate": false, "MusicList": []}]}]})"});
    EXPECT_TRUE(log.Contains("There is no music in the list", engine::LogLevel::Error));
    host->Step(3);
    EXPECT_EQ(Count("music list length: 0"), 1u) << "an empty list says so once, not every frame";
    EXPECT_FALSE(Source().IsPlaying());

    // Clearing makes the counts below belong to the second list.
    log.Clear();
    Load({Playlist("NoRepeat", R"("MusicList": [], "Repeat": "None")")});
    host->Step(3);
    EXPECT_EQ(Count("music list completed _ no repeat"), 1u);
    EXPECT_EQ(Count("music list length: 0"), 1u);
}

TEST_F(MusicManagerTest, ANewListPlaysAtItsOwnVolumeAfterFadingOutFromTheOldOne) {
    struct Case {
        const char* newFade;
        float newVolume;
    };
    for (const Case& c : {Case{"0", 0.6f}, Case{"2", 1.0f}}) {
        // A fresh host keeps the managers and lists of the previous case out of this one.
        NewHost();
        Load({kManager, Playlist("Old", R"("MusicList": ["test/long.wav"], "volume": 0.2, "FadeDuration": 2)")});
        host->Step(1);
        Source().SetPlaybackTime(0.5); // a quarter into the fade in: 0.05
        host->Step(1);
        ASSERT_NEAR(Manager().Volume(), 0.05f, 1e-3f);
        Load({Playlist("New", std::string(R"("MusicList": ["test/short.wav"], "FadeDuration": )") + c.newFade +
                                  R"(, "volume": )" + std::to_string(c.newVolume))});
        float loudest = 0.0f;
        for (int frame = 0; frame < 200; ++frame) {
            host->Step(1);
            if (Source().clip.path == "test/short.wav") {
                // Leaves before the new track's volume is measured, so the maximum covers the old
                // music alone. A fade restarted from the old list's 0.2, or from the new list's
                // volume, would exceed 0.05.
                break;
            }
            loudest = std::max(loudest, Manager().Volume());
        }
        EXPECT_LE(loudest, 0.05f + 1e-4f) << "the old music only fades down, from what was heard";
        ASSERT_EQ(Source().clip.path, "test/short.wav");
        // Covers a 2-second fade in, yet ends before the 5-second clip would fade out from second
        // 3.
        host->StepSeconds(2.5);
        EXPECT_NEAR(Manager().Volume(), c.newVolume, 1e-4f) << "fade " << c.newFade;
    }
}

TEST_F(MusicManagerTest, PlayWhileAListPlaysKeepsItsOrder) {
    Load({kManager, Playlist("List", R"("MusicList": ["test/t0.wav", "test/t1.wav", "test/t2.wav"])")});
    host->Step(3);
    // t0 is playing by now. If Play() restarted the list, t0 would be recorded first instead of
    // t1.
    Manager().Play();
    const std::vector<std::string> played = PlayedTracks(60);
    // Must be an ASSERT, because begin() + 3 on a shorter vector is undefined.
    ASSERT_GE(played.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(played.begin(), played.begin() + 3),
              (std::vector<std::string>{"test/t1.wav", "test/t2.wav", "test/t0.wav"}));
}

TEST_F(MusicManagerTest, MissingTracksDoNotStallTheFrame) {
    Load({kManager, Playlist("List", R"("MusicList": ["music/missing_a.wav", "music/missing_b.wav"])")});
    host->Step(10);
    // One error per missing file, however often the list comes round to it. The bound on play
    // lines allows about one attempt a frame over ten frames, so a list with nothing playable
    // cannot spin within a single frame.
    EXPECT_EQ(log.ErrorCount(), 2u) << log.Errors();
    EXPECT_LE(PlayLines(), 11u);
    EXPECT_FALSE(Source().IsPlaying());
}

TEST_F(MusicManagerTest, ShippedPrefabsPlayTheMenuMusicThroughTheMusicGroup) {
    Load({R"({"prefab": "prefabs/audio/music_manager.json"})", R"({"prefab": "prefabs/audio/menu_playlist.json"})"});
    host->Step(1);
    EXPECT_EQ(Source().clip.path, "music/menu_loop.ogg");
    auto& mixer = host->GetWorld().GetSystem<engine::AudioSystem>().Mixer();
    // Set on the mixer while the manager keeps its own volume, asserted as 0.8 below, so the
    // silence at the end comes from the group and not from a fade.
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", -90.0f));
    // A length of 0 means there are no samples to play, and GTEST_SKIP returns from the test here.
    if (Source().ClipLength() == 0.0) {
        GTEST_SKIP() << "sounds not generated in this build";
    }
    EXPECT_TRUE(Source().IsPlaying());
    host->StepSeconds(2.0);
    EXPECT_FLOAT_EQ(Manager().Volume(), 0.8f);
    std::vector<float> out(2 * 4800);
    ASSERT_TRUE(host->GetWorld().GetSystem<engine::AudioSystem>().Device().Render(out));
    EXPECT_EQ(out.back(), 0.0f) << "the music switch silences the manager's source";
}

} // namespace
