#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The one random generator shared by the whole game; tests seed it for repeatable runs.
class Random {
public:
    /// Restarts the sequence from a seed.
    static void Seed(uint32_t seed);
    /// Integer in [minInclusive, maxExclusive); an empty range gives minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [min, max], both ends included; min > max swaps the ends.
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float Value();
    /// Raw 32-bit draw, for helpers that need their own distribution.
    static uint32_t NextUInt();

private:
    static std::mt19937& Generator();
};

} // namespace engine
