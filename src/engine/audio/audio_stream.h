#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

/// Ogg Vorbis bytes held in memory; shared by a clip and the streams that decode it.
using EncodedAudio = std::shared_ptr<const std::vector<unsigned char>>;

/// Decodes an Ogg Vorbis clip a window of frames at a time, so that a long piece of music costs its compressed
/// size plus one window instead of its whole decoded length. Each playing voice owns one: it is made on the main
/// thread and read by the mixing thread, which decodes forward while the voice plays and seeks when the voice
/// jumps (a loop back to the start, a new position).
class AudioStream {
public:
    /// Frames decoded at once.
    static constexpr size_t kWindowFrames = 4096;

    /// Opens a decoder over bytes; Valid() is false unless they are a Vorbis stream of one or two channels at
    /// kAudioSampleRate.
    explicit AudioStream(EncodedAudio bytes);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    /// True when the bytes opened as a stream the mixer can play.
    bool Valid() const { return valid_; }
    /// Number of stereo frames in the stream.
    size_t FrameCount() const { return frameCount_; }
    /// The interleaved stereo frame at index, decoding or seeking as needed; silence past the end or after a
    /// decoding error. The pointer is valid until the next call.
    const float* FrameAt(size_t index);

private:
    struct Decoder;

    void FillWindowFor(size_t index);
    size_t DecodeInto(float* out, size_t frames);

    EncodedAudio bytes_;
    std::unique_ptr<Decoder> decoder_;
    bool valid_ = false;
    int channels_ = 0;
    size_t frameCount_ = 0;
    // The decoder's next frame, and the window of decoded frames [windowStart_, windowStart_ + windowFrames_).
    size_t decoderPosition_ = 0;
    size_t windowStart_ = 0;
    size_t windowFrames_ = 0;
    std::vector<float> window_;
    // The first frame, kept so that interpolating across a loop's seam needs no seek.
    float firstFrame_[2] = {0.0f, 0.0f};
    float silence_[2] = {0.0f, 0.0f};
};

} // namespace engine
