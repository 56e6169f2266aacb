#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

/// A 64-bit digest of everything a frame draws (device calls and batched geometry, in order), so that a window
/// can tell a frame that would show the same picture as the one on screen and skip drawing it.
class FrameSignature {
public:
    /// Mixes a value into the digest.
    void Add(uint64_t value) { value_ = Mix(value_ ^ (value + kOffset)); }
    /// Mixes bytes into the digest, eight at a time.
    void AddBytes(const void* data, size_t bytes) {
        const auto* at = static_cast<const unsigned char*>(data);
        size_t offset = 0;
        for (; offset + 8 <= bytes; offset += 8) {
            uint64_t word = 0;
            std::memcpy(&word, at + offset, 8);
            Add(word);
        }
        uint64_t tail = bytes;
        if (offset < bytes) {
            std::memcpy(&tail, at + offset, bytes - offset);
        }
        Add(tail);
    }
    /// The digest so far.
    uint64_t Value() const { return value_; }
    bool operator==(const FrameSignature&) const = default;

private:
    static constexpr uint64_t kOffset = 0x9e3779b97f4a7c15ull;
    // The finaliser of splitmix64: every input bit reaches every output bit.
    static uint64_t Mix(uint64_t x) {
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
        return x ^ (x >> 31);
    }

    uint64_t value_ = 0;
};

} // namespace engine
