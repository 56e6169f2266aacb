/*
 * Checks that a clip loaded from an Ogg file is decoded piece by piece and still gives the same
 * frames as decoding the whole file at once. The fixture writes a synthetic stereo tone, reads it
 * back in full as the reference, and the tests compare that reference with frames from AudioStream
 * directly or with blocks that a silent AudioDevice renders through an AudioVoice. Comparisons use
 * the decoded copy and not the source, because the encoding is lossy. The last test feeds in
 * broken bytes and looks at the logged errors and at whether playback ends.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_voice.h"
#include "engine/core/log.h"

#include "ogg_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::kAudioSampleRate;

// A stereo signal whose sides differ, with a length that is not a whole number of decoding windows.
sound_gen::Sound TestSignal(int channels, size_t frames) {
    // Samples are interleaved, left before right: 440 Hz at 0.4 on the left and 97 Hz at 0.3 on
    // the right, so swapped channels cannot pass a comparison. With one channel only the 440 Hz
    // tone is written.
    sound_gen::Sound sound;
    sound.channels = channels;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kAudioSampleRate;
        sound.samples.push_back(static_cast<float>(0.4 * std::sin(2.0 * std::numbers::pi * 440.0 * t)));
        if (channels == 2) {
            sound.samples.push_back(static_cast<float>(0.3 * std::sin(2.0 * std::numbers::pi * 97.0 * t)));
        }
    }
    return sound;
}

// Binary mode and the unformatted buffer iterators keep every byte as it is, whitespace included.
// A file that cannot be opened yields an empty vector.
std::vector<unsigned char> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class AudioStreamTest : public ::testing::Test {
protected:
    // Thirty windows plus a tail of 1234 frames, long enough for far jumps in both directions.
    static constexpr size_t kFrames = 3 * engine::AudioStream::kWindowFrames * 10 + 1234;

    // A fatal failure here keeps the test body from running, so tests may rely on the file and on
    // a reference of exactly kFrames frames.
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files,
        // which TearDown deletes.
        dir = fs::temp_directory_path() / ("party_audio_stream_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        source = TestSignal(2, kFrames);
        std::string error;
        ASSERT_TRUE(sound_gen::WriteOgg((dir / "tone.ogg").string(), source, 0.4f, error)) << error;
        int rate = 0;
        ASSERT_TRUE(sound_gen::ReadOgg((dir / "tone.ogg").string(), decoded, rate, error)) << error;
        ASSERT_EQ(decoded.FrameCount(), kFrames);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The frame the whole-file decode gives at index.
    float Decoded(size_t index, int channel) const { return decoded.samples[2 * index + static_cast<size_t>(channel)]; }

    fs::path dir;
    sound_gen::Sound source;
    sound_gen::Sound decoded;
};

TEST_F(AudioStreamTest, ClipKeepsTheCompressedBytesAndTheExactLength) {
    engine::LogCapture log;
    const auto clip = AudioClip::Load((dir / "tone.ogg").string());
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
    EXPECT_TRUE(clip->Streamed());
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->FrameCount(), kFrames);
    // As floats the clip would take eight bytes per stereo frame, so the limit works out at one
    // byte per frame.
    EXPECT_LT(clip->MemoryBytes(), kFrames * 2 * sizeof(float) / 8) << "a streamed clip holds its compressed size";

    // The encoded loop is a faithful copy of the signal.
    double squaredError = 0.0;
    for (size_t i = 0; i < source.samples.size(); ++i) {
        squaredError += std::pow(source.samples[i] - decoded.samples[i], 2.0);
    }
    // Root mean square error over both channels, small against tone amplitudes of 0.4 and 0.3.
    // Later tests trust the decoded copy as a reference, and this ties it to the signal itself.
    EXPECT_LT(std::sqrt(squaredError / static_cast<double>(source.samples.size())), 0.01);
}

TEST_F(AudioStreamTest, FramesMatchTheWholeDecodeInOrderAndAfterJumps) {
    const auto clip = AudioClip::Load((dir / "tone.ogg").string());
    const auto stream = clip->OpenStream();
    ASSERT_NE(stream, nullptr);
    // In order, then backwards, far ahead, a short hop ahead, the last frame and the first frame again.
    std::vector<size_t> indices;
    // Covers three windows in order; steps of 7 cross the window borders without testing every
    // frame.
    for (size_t i = 0; i < 3 * engine::AudioStream::kWindowFrames; i += 7) {
        indices.push_back(i);
    }
    for (size_t index :
         {size_t{100}, kFrames - 5000, size_t{50000}, size_t{50000 + 5000}, kFrames - 1, size_t{0}, size_t{1}}) {
        indices.push_back(index);
    }
    for (size_t index : indices) {
        // One stream serves all the indices, so each lookup starts from whatever state the
        // previous one left. The frame is read before the next FrameAt call.
        const float* frame = stream->FrameAt(index);
        ASSERT_NEAR(frame[0], Decoded(index, 0), 1e-6f) << "frame " << index;
        ASSERT_NEAR(frame[1], Decoded(index, 1), 1e-6f) << "frame " << index;
    }
    // kFrames is the first index after the last valid one, kFrames - 1.
    EXPECT_EQ(stream->FrameAt(kFrames)[0], 0.0f) << "past the end is silence";
}

TEST_F(AudioStreamTest, StreamedVoiceLoopsAndSeeksToTheRightFrames) {
    engine::AudioDevice device{engine::AudioBackend::Silent};
    engine::AudioVoice voice{device};
    voice.SetClip(AudioClip::Load((dir / "tone.ogg").string()));
    voice.SetLoop(true);
    voice.Play();
    const double length = static_cast<double>(kFrames) / kAudioSampleRate;
    // Two full passes wrap away and leave 0.25 s, which shows that a step longer than the clip
    // wraps more than once.
    device.Advance(2.0 * length + 0.25);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_NEAR(voice.Position(), 0.25, 1e-3);

    // Each block starts at the voice's position, across the loop's seam too.
    for (double seconds : {1.5, 0.1, length - 0.01, 0.5}) {
        voice.SetPosition(seconds);
        // Taken before Render, so it names the first frame of the block. Rounding matters: a
        // position in seconds may land just below a whole frame, and truncation would then compare
        // against the frame before.
        const auto first = static_cast<size_t>(std::llround(voice.Position() * kAudioSampleRate));
        std::vector<float> out(2 * 960);
        ASSERT_TRUE(device.Render(out));
        for (size_t i = 0; i < 960; ++i) {
            // Wraps the expected index the way the loop does: with first at kFrames - 480, i = 480
            // gives index 0.
            const size_t index = (first + i) % kFrames;
            ASSERT_NEAR(out[2 * i], Decoded(index, 0), 1e-5f) << seconds << " s, frame " << i;
            ASSERT_NEAR(out[2 * i + 1], Decoded(index, 1), 1e-5f) << seconds << " s, frame " << i;
        }
    }

    voice.SetLoop(false);
    // The voice is already past 0.5 s, so one more clip length is sure to reach the end.
    device.Advance(length);
    EXPECT_FALSE(voice.IsPlaying()) << "without a loop the stream stops at its end";
}

TEST_F(AudioStreamTest, MonoStreamsPlayOnBothSides) {
    std::string error;
    ASSERT_TRUE(sound_gen::WriteOgg((dir / "mono.ogg").string(), TestSignal(1, 20000), 0.4f, error)) << error;
    const auto clip = AudioClip::Load((dir / "mono.ogg").string());
    const auto stream = clip->OpenStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(clip->FrameCount(), 20000u);
    const float* frame = stream->FrameAt(1000);
    // Checked first, because two silent sides would also be equal.
    EXPECT_NE(frame[0], 0.0f);
    EXPECT_EQ(frame[0], frame[1]);
}

TEST_F(AudioStreamTest, DamagedFilesGiveAnErrorOrAShorterClipNeverACrash) {
    std::vector<unsigned char> bytes = ReadBytes(dir / "tone.ogg");
    // Captures the errors of the three unusable clips: garbage bytes, no bytes and a missing file.
    // The count is taken before the damaged clips are opened, so errors from those do not matter.
    engine::LogCapture log;
    EXPECT_TRUE(AudioClip::FromOgg("garbage", std::vector<unsigned char>(4096, 0x5a))->Empty());
    EXPECT_TRUE(AudioClip::FromOgg("empty", {})->Empty());
    EXPECT_TRUE(AudioClip::Load((dir / "missing.ogg").string())->Empty());
    EXPECT_EQ(log.ErrorCount(), 3u) << log.Errors();

    // Cut short, or with the middle overwritten: whatever opens plays to its end.
    std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    std::vector<unsigned char> scribbled = bytes;
    // Overwrites the bytes from one third to one half, for example 3000 to 4499 of 9000, and
    // leaves the start and the second half intact.
    std::fill(scribbled.begin() + static_cast<long>(bytes.size() / 3),
              scribbled.begin() + static_cast<long>(bytes.size() / 2), 0xff);
    for (auto* damaged : {&cut, &scribbled}) {
        const auto clip = AudioClip::FromOgg("damaged", *damaged);
        // This bound is also what makes the Advance below long enough: a clip of at most kFrames
        // frames must finish within its full length plus half a second.
        EXPECT_LE(clip->FrameCount(), kFrames);
        engine::AudioDevice device{engine::AudioBackend::Silent};
        engine::AudioVoice voice{device};
        voice.SetClip(clip);
        voice.Play();
        device.Advance(static_cast<double>(kFrames) / kAudioSampleRate + 0.5);
        EXPECT_FALSE(voice.IsPlaying());
    }
}

} // namespace
