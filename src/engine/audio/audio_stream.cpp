/*
 * Decodes a Vorbis clip from memory one window at a time and hands out single stereo frames by
 * index. The constructor opens the decoder, accepts only mono or stereo at kAudioSampleRate and
 * fills the first window. FrameAt answers from the window and on a miss calls FillWindowFor, which
 * seeks or decodes onwards through DecodeInto. Once valid_ is false nothing more is decoded, and
 * frames outside the window, other than frame 0, come from silence_.
 */
#include "engine/audio/audio_stream.h"

#include "engine/audio/audio_clip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Reading position in the in-memory bytes, for libvorbisfile's callbacks.
struct MemoryReader {
    const std::vector<unsigned char>* bytes = nullptr;
    size_t offset = 0;
};

size_t ReadBytes(void* out, size_t size, size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    const size_t left = reader->bytes->size() - reader->offset;
    // Like fread, this counts whole items: with size 4, count 10 and 18 bytes left it copies 4
    // items and returns 4. The zero test avoids a division by zero.
    const size_t wanted = size == 0 ? 0 : std::min(count, left / size);
    std::memcpy(out, reader->bytes->data() + reader->offset, wanted * size);
    reader->offset += wanted * size;
    return wanted;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader->bytes->size());
    ogg_int64_t target = offset;
    if (whence == SEEK_CUR) {
        target += static_cast<ogg_int64_t>(reader->offset);
    } else if (whence == SEEK_END) {
        target += size;
    }
    // A target equal to size is allowed, because libvorbisfile seeks to the end to learn the
    // length.
    if (target < 0 || target > size) {
        return -1;
    }
    reader->offset = static_cast<size_t>(target);
    return 0;
}

long TellBytes(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->offset);
}

} // namespace

struct AudioStream::Decoder {
    // libvorbisfile keeps a pointer to reader, so reader has to live at a fixed address for as
    // long as file is open.
    MemoryReader reader;
    OggVorbis_File file{};
    bool open = false;

    ~Decoder() {
        if (open) {
            ov_clear(&file);
        }
    }
};

AudioStream::AudioStream(EncodedAudio bytes) : bytes_(std::move(bytes)), decoder_(std::make_unique<Decoder>()) {
    if (!bytes_ || bytes_->empty()) {
        return;
    }
    decoder_->reader.bytes = bytes_.get();
    // There is no close callback, since the bytes belong to bytes_ and not to the decoder.
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    if (ov_open_callbacks(&decoder_->reader, &decoder_->file, nullptr, 0, callbacks) != 0) {
        return;
    }
    decoder_->open = true;
    const vorbis_info* info = ov_info(&decoder_->file, -1);
    const ogg_int64_t total = ov_pcm_total(&decoder_->file, -1);
    if (info == nullptr || (info->channels != 1 && info->channels != 2) || info->rate != kAudioSampleRate ||
        total < 0) {
        return;
    }
    channels_ = info->channels;
    frameCount_ = static_cast<size_t>(total);
    window_.resize(kWindowFrames * kAudioChannels);
    // Set before the first fill, which may clear it again when decoding fails.
    valid_ = true;
    FillWindowFor(0);
    // Interpolating at the clip's last frame also asks for frame 0. Without this copy, that would
    // move the window to the start and possibly straight back again.
    if (windowFrames_ > 0) {
        firstFrame_[0] = window_[0];
        firstFrame_[1] = window_[1];
    }
}

AudioStream::~AudioStream() = default;

const float* AudioStream::FrameAt(size_t index) {
    // The subtraction is unsigned: an index before windowStart_ wraps to a huge value, so one
    // comparison checks both ends of the window.
    if (index - windowStart_ < windowFrames_) {
        return &window_[kAudioChannels * (index - windowStart_)];
    }
    if (index == 0) {
        return firstFrame_;
    }
    if (!valid_ || index >= frameCount_) {
        return silence_;
    }
    FillWindowFor(index);
    // Checked again because the seek may have failed or the stream may have ended before index.
    if (index - windowStart_ < windowFrames_) {
        return &window_[kAudioChannels * (index - windowStart_)];
    }
    return silence_;
}

void AudioStream::FillWindowFor(size_t index) {
    // Short jumps forward decode through; anything else (backwards, far ahead) seeks, which costs about a window.
    if (index < decoderPosition_ || index >= decoderPosition_ + 2 * kWindowFrames) {
        if (ov_pcm_seek(&decoder_->file, static_cast<ogg_int64_t>(index)) != 0) {
            valid_ = false;
            windowFrames_ = 0;
            return;
        }
        decoderPosition_ = index;
    }
    // decoderPosition_ is the frame the decoder yields next. An index 10 frames beyond one full
    // window takes two passes and lands at offset 10 of the second; a short window means end or
    // damage and stops the loop.
    do {
        windowStart_ = decoderPosition_;
        windowFrames_ = DecodeInto(window_.data(), kWindowFrames);
        decoderPosition_ += windowFrames_;
    } while (windowFrames_ == kWindowFrames && index >= windowStart_ + windowFrames_);
}

size_t AudioStream::DecodeInto(float* out, size_t frames) {
    size_t filled = 0;
    while (filled < frames) {
        float** pcm = nullptr;
        int section = 0;
        // One call may return fewer frames than asked for, and pcm points into the decoder's own
        // buffers, so the samples are copied out before the next call.
        const long got = ov_read_float(&decoder_->file, &pcm, static_cast<int>(frames - filled), &section);
        // A hole is a gap in the data that decoding can continue after; it adds no frames, so the
        // loop simply asks again.
        if (got == OV_HOLE) {
            continue;
        }
        if (got < 0) {
            valid_ = false; // a damaged stream plays the rest as silence instead of retrying every frame
        }
        if (got <= 0) {
            break;
        }
        for (long i = 0; i < got; ++i) {
            const float left = pcm[0][i];
            const float right = channels_ == 2 ? pcm[1][i] : left;
            out[kAudioChannels * filled] = left;
            out[kAudioChannels * filled + 1] = right;
            ++filled;
        }
    }
    return filled;
}

} // namespace engine
