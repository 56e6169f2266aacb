#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// Small synthesis toolkit for the sound generator: deterministic noise, band-limited wavetables, envelopes and
// filters. Everything runs at one fixed sample rate.
namespace sound_gen {

inline constexpr int kSampleRate = 48000;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
inline double NoteFrequency(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

/// Seconds to whole frames.
inline size_t Frames(double seconds) {
    return static_cast<size_t>(std::llround(seconds * kSampleRate));
}

/// xorshift32: the same numbers on every machine for the same seed.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    /// Uniform in [-1, 1].
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    /// Uniform integer in [0, count).
    int Pick(int count) { return static_cast<int>((Next() * 0.5f + 0.5f) * static_cast<float>(count - 1) + 0.5f); }

private:
    uint32_t state_;
};

/// One cycle of a periodic wave built from harmonics, read with linear interpolation. Harmonics are fixed, so
/// each table is used only for notes low enough that its top harmonic stays below half the sample rate.
class Wavetable {
public:
    /// amplitudes[k] is the sine amplitude of harmonic k + 1; the table is scaled to a peak of 1.
    explicit Wavetable(const std::vector<double>& amplitudes);
    /// Value at a phase in cycles (any real number).
    float At(double phase) const;

private:
    std::vector<float> table_;
};

/// Sine.
const Wavetable& SineTable();
/// Warm saw: 16 harmonics falling faster than 1/n.
const Wavetable& WarmSawTable();
/// Mellow square: odd harmonics up to the 9th, rolled off; round, not buzzy.
const Wavetable& MellowSquareTable();

/// Attack-decay-sustain-release amplitude at time t (seconds) of a note held for length seconds.
double Adsr(double t, double attack, double decay, double sustain, double release, double length);

/// Fast attack then exponential decay with the given time constant; 0 before the start.
double Percussive(double t, double attack, double decayTime);

/// Transposed direct form II biquad (RBJ cookbook coefficients).
class Biquad {
public:
    static Biquad LowPass(double frequency, double q);
    static Biquad HighPass(double frequency, double q);
    static Biquad BandPass(double frequency, double q);
    /// Shelf boosting (or cutting, for negative gainDb) everything above frequency.
    static Biquad HighShelf(double frequency, double gainDb);
    float Process(float x);
    /// Takes another filter's coefficients and keeps this one's memory, for sweeping a cut-off without clicks.
    void CopyCoefficients(const Biquad& other) {
        b0_ = other.b0_;
        b1_ = other.b1_;
        b2_ = other.b2_;
        a1_ = other.a1_;
        a2_ = other.a2_;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

/// A mono or interleaved-stereo sound being built.
struct Sound {
    int channels = 1;
    std::vector<float> samples;

    size_t FrameCount() const { return samples.size() / static_cast<size_t>(channels); }
};

/// Adds value at frame into a stereo sound with an equal-power pan (-1 left .. 1 right); frames past the end are
/// dropped.
void AddStereo(Sound& sound, size_t frame, float value, float pan);

} // namespace sound_gen
