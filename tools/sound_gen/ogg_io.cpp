/*
 * Converts between interleaved float samples and Ogg Vorbis files through libvorbis. Writing sets
 * up an Encoder, sends the three header packets, then feeds the sound in chunks and lets Drain
 * move finished packets into pages and on to the file. An empty final chunk tells the encoder that
 * the stream ends. Reading pulls decoded blocks until the end and interleaves them again. Failures
 * come back as false with a message.
 */
#include "ogg_io.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace sound_gen {

namespace {

// The libvorbis encoder's state, released in reverse order of set-up whatever path leaves the function.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set once the dsp, block and stream states exist. Until then the destructor must leave them
    // alone and clear just the two structures set up by the constructor.
    bool dspReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (dspReady) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would hold the same libvorbis allocations and free them a second time.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// The page points into the stream's own memory, so it has to be written before the next page is
// requested.
void WritePage(std::ofstream& file, const ogg_page& page) {
    file.write(reinterpret_cast<const char*>(page.header), page.header_len);
    file.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Runs the analysis on every block the encoder has ready and writes the pages that fill up (all of them at the end).
void Drain(Encoder& encoder, std::ofstream& file) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1) {
        // No packet is taken here: the block goes through the bitrate manager, which hands packets
        // out in the loop below.
        vorbis_analysis(&encoder.block, nullptr);
        vorbis_bitrate_addblock(&encoder.block);
        while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet) == 1) {
            ogg_stream_packetin(&encoder.stream, &packet);
            while (ogg_stream_pageout(&encoder.stream, &page) != 0) {
                WritePage(file, page);
            }
        }
    }
    // Pushes out a partly filled page as well, so no packet stays behind in the stream between
    // calls.
    while (ogg_stream_flush(&encoder.stream, &page) != 0) {
        WritePage(file, page);
    }
}

} // namespace

bool WriteOgg(const std::string& path, const Sound& sound, float quality, std::string& error) {
    Encoder encoder;
    // Channels are tested first, so the encoder is never set up with an unsupported count.
    if (sound.channels < 1 || sound.channels > 2 ||
        vorbis_encode_init_vbr(&encoder.info, sound.channels, kSampleRate, quality) != 0) {
        error = "cannot set up the Vorbis encoder for " + path;
        return false;
    }
    vorbis_comment_add_tag(&encoder.comment, "ENCODER", "sound_gen");
    vorbis_analysis_init(&encoder.dsp, &encoder.info);
    vorbis_block_init(&encoder.dsp, &encoder.block);
    // The serial number is fixed, since a random one would change the bytes of the file from run
    // to run. One stream per file needs no distinct numbers.
    ogg_stream_init(&encoder.stream, 1);
    encoder.dspReady = true;

    std::ofstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &header, &commentHeader, &codeHeader);
    // Vorbis demands this order: identification, comment, codebooks.
    ogg_stream_packetin(&encoder.stream, &header);
    ogg_stream_packetin(&encoder.stream, &commentHeader);
    ogg_stream_packetin(&encoder.stream, &codeHeader);
    ogg_page page;
    // Flushing ends the header pages here, because the format requires audio to begin on a fresh
    // page.
    while (ogg_stream_flush(&encoder.stream, &page) != 0) {
        WritePage(file, page);
    }

    constexpr size_t kChunkFrames = 4096;
    const size_t frames = sound.FrameCount();
    const auto channels = static_cast<size_t>(sound.channels);
    for (size_t first = 0; first < frames; first += kChunkFrames) {
        // The last chunk takes the remainder: 10000 frames go in as 4096, 4096 and 1808.
        const size_t count = std::min(kChunkFrames, frames - first);
        // Requested again for each chunk, as it is valid only until the samples are handed over.
        // It has one array per channel, so the loop below separates the interleaved samples.
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            for (size_t channel = 0; channel < channels; ++channel) {
                buffer[channel][i] = sound.samples[(first + i) * channels + channel];
            }
        }
        vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
        Drain(encoder, file);
    }
    // A count of zero marks the end of the stream, which lets the encoder finish the last block
    // and record the exact length.
    vorbis_analysis_wrote(&encoder.dsp, 0);
    Drain(encoder, file);
    // Stream errors stick, so one check after flushing also catches a write that failed earlier.
    if (!file.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadOgg(const std::string& path, Sound& sound, int& sampleRate, std::string& error) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        error = "not an Ogg Vorbis file: " + path;
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    sound.channels = info->channels;
    sampleRate = static_cast<int>(info->rate);
    sound.samples.clear();
    // An unsupported channel count skips decoding but still passes through ov_clear, which closes
    // the file.
    bool ok = info->channels >= 1 && info->channels <= 2;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long frames = ok ? ov_read_float(&file, &pcm, 4096, &section) : 0;
        if (frames <= 0) {
            // Zero is the regular end; a negative result is an error or a gap in the data, so a
            // damaged file fails instead of coming back shorter.
            ok = ok && frames == 0;
            break;
        }
        for (long i = 0; i < frames; ++i) {
            for (int channel = 0; channel < info->channels; ++channel) {
                sound.samples.push_back(pcm[channel][i]);
            }
        }
    }
    ov_clear(&file);
    if (!ok) {
        error = "cannot decode " + path;
    }
    return ok;
}

} // namespace sound_gen
