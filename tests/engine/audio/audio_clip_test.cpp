/*
 * Checks that clips from memory or from WAV files end up as interleaved stereo samples at the
 * mixer's rate. A small writer produces the input file, so no sound asset is needed. Bad input
 * gives an empty clip and one logged error rather than a null pointer, and the cache keeps such a
 * failed clip as well.
 */
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Writes the low byte first, as WAV requires: 24000 is 0x5DC0 and goes out as C0 5D 00 00. At most
// 4 bytes, since shifting a 32-bit value by 32 is undefined.
void Put(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A 16-bit mono WAV at a rate other than the mixer's, so that loading has to resample and widen to stereo.
void WriteMonoWav(const fs::path& path, uint32_t rate, uint32_t frames) {
    // Binary mode keeps a byte that equals a newline from being translated on Windows.
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The RIFF size counts everything after this field: 36 header bytes plus two bytes per frame,
    // 24036 for 12000 frames.
    Put(out, 36 + frames * 2, 4);
    out << "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 1, 2);
    Put(out, rate, 4);
    Put(out, rate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out << "data";
    Put(out, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        // A constant level survives resampling, so the test can check a sample in the middle
        // without knowing the filter.
        Put(out, static_cast<uint16_t>(static_cast<int16_t>(8000)), 2);
    }
}

TEST(AudioClip, SamplesInMemoryGiveLengthAndStereo) {
    // 24000 frames last 0.5 s at the mixer's 48000 per second. Index 1 is the right channel of the
    // first frame, filled from the mono input.
    const engine::AudioClip mono("mono", std::vector<float>(24000, 0.25f), 1);
    EXPECT_DOUBLE_EQ(mono.Length(), 0.5);
    EXPECT_EQ(mono.FrameCount(), 24000u);
    EXPECT_EQ(mono.Samples()[1], 0.25f);

    engine::LogCapture log;
    // Three samples cannot form whole stereo frames, so the clip is left empty.
    const engine::AudioClip odd("odd", std::vector<float>(3, 0.0f), 2);
    EXPECT_TRUE(odd.Empty());
    EXPECT_EQ(log.ErrorCount(), 1u);
}

TEST(AudioClip, WavFileIsConvertedToMixerFormat) {
    const fs::path dir = fs::temp_directory_path() / "party_audio_clip_test";
    fs::create_directories(dir);
    WriteMonoWav(dir / "tone.wav", 24000, 12000);

    engine::LogCapture log;
    const auto clip = engine::AudioClip::Load((dir / "tone.wav").string());
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_NEAR(clip->Length(), 0.5, 0.01);
    // Guards the reads below, which need frame 1000 to exist; its two channels sit at 2000 and
    // 2001.
    ASSERT_GT(clip->FrameCount(), 1000u);
    EXPECT_NEAR(clip->Samples()[2 * 1000], 8000.0f / 32768.0f, 0.01f);
    EXPECT_NEAR(clip->Samples()[2 * 1000 + 1], 8000.0f / 32768.0f, 0.01f);
    fs::remove_all(dir);
}

TEST(AudioClip, MissingOrBrokenFilesGiveSilentClipsAndOneErrorEach) {
    const fs::path dir = fs::temp_directory_path() / "party_audio_cache_test";
    fs::create_directories(dir);
    std::ofstream(dir / "broken.wav") << "RIFF not really";

    engine::LogCapture log;
    engine::AudioClipCache cache(dir.string());
    const auto missing = cache.Get("sfx/missing.wav");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->Empty());
    EXPECT_EQ(missing->Length(), 0.0);
    EXPECT_TRUE(log.ContainsSubstring("missing.wav"));
    EXPECT_TRUE(cache.Get("broken.wav")->Empty());
    EXPECT_EQ(log.ErrorCount(), 2u) << log.Errors();

    EXPECT_EQ(cache.Get("sfx/missing.wav"), missing) << "the cache hands out the same clip";
    // The count is still 2 after a second request for the missing path, so the empty clip was
    // cached.
    EXPECT_EQ(log.ErrorCount(), 2u) << "a failed path is not retried";
    fs::remove_all(dir);
}

} // namespace
