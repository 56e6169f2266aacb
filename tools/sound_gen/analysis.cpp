/*
 * Measures a sound's levels and spectral balance, and uses the same measurement to bring a sound
 * to a wanted loudness. Normalise first removes the DC offset in place, then calls Measure on the
 * result and applies a single gain to all samples. Samples are interleaved, so both functions walk
 * frame by frame with a channel offset and give each channel its own filters, whose memory must
 * not mix between channels.
 */
#include "analysis.h"

#include <algorithm>

namespace sound_gen {

namespace {

// The floor avoids the logarithm of zero and joins up with the curve, as 1e-6 is itself -120 dB.
double ToDb(double linear) {
    return linear > 1e-6 ? 20.0 * std::log10(linear) : -120.0;
}

} // namespace

Levels Measure(const Sound& sound, double fullScale) {
    Levels levels;
    const size_t frames = sound.FrameCount();
    const auto channels = static_cast<size_t>(sound.channels);
    levels.seconds = static_cast<double>(frames) / kSampleRate;
    // An empty sound keeps the default levels; the divisions, the search for the loudest window
    // and the seam below all need at least one frame.
    if (frames == 0) {
        return levels;
    }
    double sum = 0.0;
    double energy = 0.0;
    double peak = 0.0;
    for (float sample : sound.samples) {
        sum += sample;
        energy += static_cast<double>(sample) * sample;
        peak = std::max(peak, static_cast<double>(std::abs(sample)));
        if (std::abs(sample) >= fullScale) {
            ++levels.clippedSamples;
        }
    }
    const auto count = static_cast<double>(sound.samples.size());
    levels.dcOffset = sum / count;
    levels.peakDb = ToDb(peak);
    levels.rmsDb = ToDb(std::sqrt(energy / count));

    std::vector<float> weighted(sound.samples.size());
    for (size_t channel = 0; channel < channels; ++channel) {
        Biquad shelf = Biquad::HighShelf(1700.0, 4.0);
        Biquad rumble = Biquad::HighPass(38.0, 0.5);
        for (size_t i = 0; i < frames; ++i) {
            weighted[i * channels + channel] = rumble.Process(shelf.Process(sound.samples[i * channels + channel]));
        }
    }
    const size_t window = Frames(0.02);
    std::vector<double> windows;
    for (size_t start = 0; start < frames; start += window) {
        const size_t end = std::min(frames, start + window);
        double windowEnergy = 0.0;
        for (size_t i = start * channels; i < end * channels; ++i) {
            windowEnergy += static_cast<double>(weighted[i]) * weighted[i];
        }
        // The last window may be shorter than the others, so each is divided by its own sample
        // count.
        windows.push_back(windowEnergy / static_cast<double>((end - start) * channels));
    }
    const double loudest = *std::max_element(windows.begin(), windows.end());
    double gatedEnergy = 0.0;
    size_t gatedCount = 0;
    for (double value : windows) {
        // These are mean squares, so a factor of 0.01 is 20 dB. With a loudest window of 0.04,
        // windows under 0.0004 are left out, and pauses or a long tail do not pull the figure
        // down.
        if (value >= loudest * 0.01) {
            gatedEnergy += value;
            ++gatedCount;
        }
    }
    levels.loudnessDb = ToDb(std::sqrt(gatedEnergy / static_cast<double>(std::max<size_t>(gatedCount, 1))));

    double highEnergy = 0.0;
    double lowEnergy = 0.0;
    for (size_t channel = 0; channel < channels; ++channel) {
        // Two second-order filters in series double the slope to 24 dB per octave, so less of the
        // neighbouring band leaks into the share.
        Biquad first = Biquad::HighPass(8000.0, 0.7071);
        Biquad second = Biquad::HighPass(8000.0, 0.7071);
        Biquad lowFirst = Biquad::LowPass(150.0, 0.7071);
        Biquad lowSecond = Biquad::LowPass(150.0, 0.7071);
        for (size_t i = 0; i < frames; ++i) {
            const float sample = sound.samples[i * channels + channel];
            const float high = second.Process(first.Process(sample));
            const float low = lowSecond.Process(lowFirst.Process(sample));
            highEnergy += static_cast<double>(high) * high;
            lowEnergy += static_cast<double>(low) * low;
        }
        for (size_t i = 1; i < frames; ++i) {
            const double step =
                std::abs(sound.samples[i * channels + channel] - sound.samples[(i - 1) * channels + channel]);
            levels.maxStep = std::max(levels.maxStep, step);
        }
        const double seam = std::abs(sound.samples[channel] - sound.samples[(frames - 1) * channels + channel]);
        levels.seamStep = std::max(levels.seamStep, seam);
    }
    // A silent sound has no energy to divide by, so both shares stay 0.
    levels.highShare = energy > 0.0 ? highEnergy / energy : 0.0;
    levels.lowShare = energy > 0.0 ? lowEnergy / energy : 0.0;
    return levels;
}

void Normalise(Sound& sound, double targetDb, double ceilingDb, bool circular) {
    const auto channels = static_cast<size_t>(sound.channels);
    const size_t frames = sound.FrameCount();
    for (size_t channel = 0; channel < channels && frames > 0; ++channel) {
        // Subtracting one value from all samples leaves the jump across the loop seam as it was. A
        // high-pass starting from empty memory would treat the start and the end differently.
        if (circular) {
            double sum = 0.0;
            for (size_t i = 0; i < frames; ++i) {
                sum += sound.samples[i * channels + channel];
            }
            const auto mean = static_cast<float>(sum / static_cast<double>(frames));
            for (size_t i = 0; i < frames; ++i) {
                sound.samples[i * channels + channel] -= mean;
            }
            continue;
        }
        Biquad highPass = Biquad::HighPass(15.0, 0.7071);
        const size_t fade = std::min(frames, Frames(0.01));
        for (size_t i = 0; i < frames; ++i) {
            float& sample = sound.samples[i * channels + channel];
            sample = highPass.Process(sample);
            // The fade ends on exactly zero: with a fade of 4 frames the factors are 0.75, 0.5,
            // 0.25 and 0. A sound shorter than 10 ms is faded over its whole length.
            if (i + fade >= frames) {
                sample *= static_cast<float>(frames - 1 - i) / static_cast<float>(fade);
            }
        }
    }
    if (frames == 0) {
        return;
    }
    // Measured after the DC removal and fade, since both can change loudness and peak.
    const Levels levels = Measure(sound, 1.0);
    double gain = std::pow(10.0, (targetDb - levels.loudnessDb) / 20.0);
    const double peakAfter = levels.peakDb + 20.0 * std::log10(gain);
    // The ceiling wins over the target. With target -16, ceiling -1, loudness -20 and peak -3, the
    // gain of +4 dB would put the peak at +1, so 2 dB are taken back and the loudness ends at -18.
    if (peakAfter > ceilingDb) {
        gain *= std::pow(10.0, (ceilingDb - peakAfter) / 20.0);
    }
    for (float& sample : sound.samples) {
        sample = static_cast<float>(sample * gain);
    }
}

} // namespace sound_gen
