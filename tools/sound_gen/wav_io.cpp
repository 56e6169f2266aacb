/*
 * Turns a Sound into 16-bit PCM WAV bytes and back, holding the whole file in memory in both
 * directions. Writing builds one string through the little-endian Put helpers and sends it to disk
 * in a single write. Reading loads the file, checks the RIFF header, then walks the chunks until
 * the first data chunk, whose samples can be decoded only once a fmt chunk has given their layout.
 */
#include "wav_io.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace sound_gen {

namespace {

void Put16(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Goes from the last byte to the first, so 80 BB 00 00 gives 0xBB80 = 48000. It checks no bounds;
// callers must know the bytes exist.
uint32_t Get(const std::string& data, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        // Without the unsigned cast, a byte of 0x80 or more could sign-extend and overwrite the
        // higher bits.
        value = (value << 8) | static_cast<unsigned char>(data[at + static_cast<size_t>(i)]);
    }
    return value;
}

} // namespace

bool WriteWav(const std::string& path, const Sound& sound, std::string& error) {
    const auto channels = static_cast<uint32_t>(sound.channels);
    const auto dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float sample : sound.samples) {
        // Full scale maps to 32767 and -32767; ReadWav divides by 32768, so 1.0 comes back as
        // about 0.99997.
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(value))));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open also leaves the stream in a failed state, so this test covers both steps.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadWav(const std::string& path, Sound& sound, int& sampleRate, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0) {
        error = path + ": not a RIFF WAVE file";
        return false;
    }
    int bits = 0;
    // Zero means no fmt chunk yet, which makes an earlier data chunk fail.
    sound.channels = 0;
    for (size_t at = 12; at + 8 <= data.size();) {
        const std::string id = data.substr(at, 4);
        const size_t size = Get(data, at + 4, 4);
        const size_t body = at + 8;
        if (body + size > data.size()) {
            error = path + ": truncated chunk " + id;
            return false;
        }
        if (id == "fmt " && size >= 16) {
            if (Get(data, body, 2) != 1) {
                error = path + ": only PCM is supported";
                return false;
            }
            sound.channels = static_cast<int>(Get(data, body + 2, 2));
            sampleRate = static_cast<int>(Get(data, body + 4, 4));
            bits = static_cast<int>(Get(data, body + 14, 2));
        } else if (id == "data") {
            if (bits != 16 || sound.channels < 1) {
                error = path + ": only 16-bit PCM after a fmt chunk is supported";
                return false;
            }
            // An odd last byte is dropped: size 5 gives 2 samples.
            sound.samples.resize(size / 2);
            for (size_t i = 0; i < sound.samples.size(); ++i) {
                const auto value = static_cast<int16_t>(static_cast<uint16_t>(Get(data, body + 2 * i, 2)));
                sound.samples[i] = static_cast<float>(value) / 32768.0f;
            }
            return true;
        }
        // Chunks are padded to even length: a 5-byte body at 20 puts the next header at 26.
        at = body + size + (size & 1);
    }
    error = path + ": no data chunk";
    return false;
}

} // namespace sound_gen
