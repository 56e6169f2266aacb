#include "engine/core/random.h"

#include <utility>

namespace engine {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(0x5EEDu);
    return generator;
}

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

uint32_t Random::NextUInt() {
    return static_cast<uint32_t>(Generator()());
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Lemire-free simple rejection keeps the draw unbiased and identical on every platform.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw = 0;
    do {
        draw = NextUInt();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
    if (min > max) {
        std::swap(min, max);
    }
    const float value = min + (max - min) * Value();
    return value > max ? max : value;
}

} // namespace engine
