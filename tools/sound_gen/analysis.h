#pragma once

#include "synth.h"

namespace sound_gen {

/// Level figures of one sound; levels in dBFS (a full-scale sine peaks at 0 dBFS).
struct Levels {
    double seconds = 0.0;
    double peakDb = -120.0;
    double rmsDb = -120.0;
    /// Perceived loudness: the signal weighted like the ear (high-pass at 38 Hz, +4 dB shelf above 1.7 kHz, as
    /// broadcast loudness meters do), then the RMS over the 20 ms windows within 20 dB of the loudest window, so
    /// that a short blip and a long rumble compare fairly.
    double loudnessDb = -120.0;
    /// Mean sample value (DC offset), linear.
    double dcOffset = 0.0;
    /// Share of the energy below 150 Hz and above 8 kHz, 0..1: a coarse view of the spectral balance.
    double lowShare = 0.0;
    double highShare = 0.0;
    /// Largest jump between neighbouring samples, and the jump from the last sample to the first (loop seam).
    double maxStep = 0.0;
    double seamStep = 0.0;
    /// Number of samples at or beyond full scale.
    size_t clippedSamples = 0;
};

/// Measures a sound; fullScale is the magnitude counted as clipping (1.0 for floats, 32767/32768 for 16-bit data).
Levels Measure(const Sound& sound, double fullScale);

/// Scales a sound so that its loudness reaches targetDb, then lowers it further if its peak would pass
/// ceilingDb. Removes DC first: a loop (circular) by subtracting its mean, a one-off sound with a 15 Hz high-pass
/// (a subtracted mean would leave a step at both ends) followed by a 10 ms fade at its end.
void Normalise(Sound& sound, double targetDb, double ceilingDb, bool circular);

} // namespace sound_gen
