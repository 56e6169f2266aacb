/*
 * Provides the signal building blocks for the instruments: wavetable oscillators, envelopes,
 * second-order filters and a stereo panner. The tables are built on first use and shared
 * afterwards. Envelopes depend on their arguments alone, whereas a filter carries state from
 * sample to sample and so serves one continuous signal. The filter factories divide their
 * coefficients by a0 in advance, which Process relies on.
 */
#include "synth.h"

#include <algorithm>

namespace sound_gen {

namespace {

constexpr size_t kTableSize = 4096;

} // namespace

// Entry k is the strength of harmonic k + 1. The sum is scaled to a peak of 1, so at least one
// amplitude must be non-zero.
Wavetable::Wavetable(const std::vector<double>& amplitudes) : table_(kTableSize + 1) {
    double peak = 0.0;
    std::vector<double> values(kTableSize);
    for (size_t i = 0; i < kTableSize; ++i) {
        const double phase = static_cast<double>(i) / kTableSize;
        double value = 0.0;
        for (size_t k = 0; k < amplitudes.size(); ++k) {
            value += amplitudes[k] * std::sin(kTwoPi * static_cast<double>(k + 1) * phase);
        }
        values[i] = value;
        peak = std::max(peak, std::abs(value));
    }
    for (size_t i = 0; i < kTableSize; ++i) {
        table_[i] = static_cast<float>(values[i] / peak);
    }
    // One extra point repeats the first, so At can interpolate past the last entry without
    // wrapping.
    table_[kTableSize] = table_[0];
}

// The phase is in cycles and may be negative or large: -0.25 becomes 0.75 and reads entry 3072.
float Wavetable::At(double phase) const {
    const double wrapped = (phase - std::floor(phase)) * kTableSize;
    // For a tiny negative phase the wrapped value can round up to a full 4096. The limit then
    // gives index 4095 with fraction 1, which lands on the repeated first point.
    const auto index = std::min(static_cast<size_t>(wrapped), kTableSize - 1);
    const auto fraction = static_cast<float>(wrapped - static_cast<double>(index));
    return table_[index] + (table_[index + 1] - table_[index]) * fraction;
}

const Wavetable& SineTable() {
    static const Wavetable table({1.0});
    return table;
}

const Wavetable& WarmSawTable() {
    static const Wavetable table = [] {
        std::vector<double> amplitudes;
        for (int n = 1; n <= 16; ++n) {
            // A sawtooth's 1/n, damped further for higher harmonics. Stopping at 16 limits how far
            // the spectrum reaches and so the aliasing.
            amplitudes.push_back(std::exp(-0.18 * (n - 1)) / n);
        }
        return Wavetable(amplitudes);
    }();
    return table;
}

const Wavetable& MellowSquareTable() {
    static const Wavetable table = [] {
        std::vector<double> amplitudes(9, 0.0);
        for (int n = 1; n <= 9; n += 2) {
            // Odd harmonics sit at even positions, and the even harmonics keep their zero, as in a
            // square wave.
            amplitudes[static_cast<size_t>(n - 1)] = std::exp(-0.25 * (n - 1)) / n;
        }
        return Wavetable(amplitudes);
    }();
    return table;
}

double Adsr(double t, double attack, double decay, double sustain, double release, double length) {
    if (t < 0.0) {
        return 0.0;
    }
    // The strict comparisons also make an attack or decay of zero work, since its division is then
    // never reached.
    auto held = [&](double time) {
        if (time < attack) {
            return time / attack;
        }
        if (time < attack + decay) {
            return 1.0 - (1.0 - sustain) * (time - attack) / decay;
        }
        return sustain;
    };
    if (t < length) {
        return held(t);
    }
    // The release starts from the level actually reached. A note let go halfway through its attack
    // fades from 0.5 instead of jumping to the sustain level.
    const double level = held(length);
    const double after = t - length;
    return after >= release ? 0.0 : level * (1.0 - after / release);
}

// Falls to 37 percent of the peak one decayTime after the attack. It never quite reaches zero, so
// the caller's render time ends the sound.
double Percussive(double t, double attack, double decayTime) {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / decayTime);
}

// The frequency must lie below half the sample rate. Gain is 1 at 0 Hz, and a higher q lifts the
// region around the cutoff.
Biquad Biquad::LowPass(double frequency, double q) {
    const double w = kTwoPi * frequency / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double cosw = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = (1.0 - cosw) / 2.0 / a0;
    f.b1_ = (1.0 - cosw) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * cosw / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

Biquad Biquad::HighPass(double frequency, double q) {
    const double w = kTwoPi * frequency / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double cosw = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = (1.0 + cosw) / 2.0 / a0;
    f.b1_ = -(1.0 + cosw) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * cosw / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

// The gain is 1 at the centre frequency and falls to both sides. A higher q narrows the band, so
// filtered noise also gets quieter.
Biquad Biquad::BandPass(double frequency, double q) {
    const double w = kTwoPi * frequency / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double cosw = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0_ = alpha / a0;
    f.b1_ = 0.0;
    f.b2_ = -alpha / a0;
    f.a1_ = -2.0 * cosw / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

Biquad Biquad::HighShelf(double frequency, double gainDb) {
    // Divided by 40 because a is the square root of the shelf's linear gain: for 6 dB it is 1.41,
    // and the high end is raised by 1.41 squared, about 2. Low frequencies keep a gain of 1.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * frequency / kSampleRate;
    const double cosw = std::cos(w);
    const double twoRootAAlpha = 2.0 * std::sqrt(a) * std::sin(w) / 2.0 * std::sqrt(2.0);
    const double a0 = (a + 1.0) - (a - 1.0) * cosw + twoRootAAlpha;
    Biquad f;
    f.b0_ = a * ((a + 1.0) + (a - 1.0) * cosw + twoRootAAlpha) / a0;
    f.b1_ = -2.0 * a * ((a - 1.0) + (a + 1.0) * cosw) / a0;
    f.b2_ = a * ((a + 1.0) + (a - 1.0) * cosw - twoRootAAlpha) / a0;
    f.a1_ = 2.0 * ((a - 1.0) - (a + 1.0) * cosw) / a0;
    f.a2_ = ((a + 1.0) - (a - 1.0) * cosw - twoRootAAlpha) / a0;
    return f;
}

float Biquad::Process(float x) {
    const double y = b0_ * x + z1_;
    // Uses the previous z2_, so it has to be updated before the next line replaces that value.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

// The sound must be stereo; frames beyond its end are dropped.
void AddStereo(Sound& sound, size_t frame, float value, float pan) {
    if (frame >= sound.FrameCount()) {
        return;
    }
    // Maps pan -1 to 1 onto a quarter circle, which keeps the total power constant. The centre
    // gives 0.707 on both sides, and 0.5 gives 0.38 left and 0.92 right.
    const double angle = (static_cast<double>(pan) + 1.0) * std::numbers::pi / 4.0;
    sound.samples[2 * frame] += value * static_cast<float>(std::cos(angle));
    sound.samples[2 * frame + 1] += value * static_cast<float>(std::sin(angle));
}

} // namespace sound_gen
