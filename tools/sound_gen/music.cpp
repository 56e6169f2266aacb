/*
 * Synthesises three stereo music loops from note tables and small instrument functions. Each loop
 * function places notes, timed in beats, into one Part per instrument, whose buffer is longer than
 * the loop so that late notes can ring out. Once a part is complete, Fold wraps that tail onto the
 * start, Echo adds repeats to the lead, Mix sums the parts into a master and Finish sets its
 * level. Instruments add to the buffer instead of overwriting it, so notes may overlap freely.
 * Noise instruments take a seed that the loop functions count upward, which keeps the output
 * repeatable.
 */
#include "analysis.h"
#include "sounds.h"

#include <algorithm>
#include <array>

namespace sound_gen {

namespace {

constexpr double kMusicLoudnessDb = -18.0;
constexpr double kCeilingDb = -1.0;
// Must exceed the longest ring after the loop end, because ForEachFrame cuts a note off at the end
// of the buffer. The longest here is the pad's, rendered for 0.8 seconds beyond its length.
constexpr double kTailSeconds = 4.0;

// Beat and length are in beats from the start of the loop or phrase. The length is the time the
// note is held; its release comes after that. The pitch is a double so that fractions of a
// semitone can detune it, and velocity is a plain gain factor.
struct Note {
    double beat = 0.0;
    double length = 1.0;
    double midi = 60.0;
    double velocity = 1.0;
};

// One instrument's part, rendered past the loop end and then folded back onto the start, so that notes ringing
// over the loop point continue seamlessly when the loop wraps.
class Part {
public:
    // The buffer holds interleaved left and right samples, hence the factor of two on the frame
    // counts.
    Part(size_t loopFrames, double framesPerBeat) : loopFrames_(loopFrames), framesPerBeat_(framesPerBeat) {
        sound_.channels = 2;
        sound_.samples.assign((loopFrames + Frames(kTailSeconds)) * 2, 0.0f);
    }

    Sound& Target() { return sound_; }
    // Rounds from the absolute beat, so the rounding error stays within half a frame and does not
    // add up from note to note.
    size_t FrameAt(double beat) const { return static_cast<size_t>(std::llround(beat * framesPerBeat_)); }
    double Seconds(double beats) const { return beats * framesPerBeat_ / kSampleRate; }

    // Folds the tail onto the head and cuts the part to the loop length.
    Sound Fold() {
        // Counts samples, not frames. The loop length in samples is even, so the remainder keeps
        // left on left and right on right, and a tail longer than the loop would simply wrap more
        // than once.
        for (size_t i = loopFrames_ * 2; i < sound_.samples.size(); ++i) {
            sound_.samples[i % (loopFrames_ * 2)] += sound_.samples[i];
        }
        // From here on the room for ringing notes is gone, so a part is folded only after its last
        // note has been rendered.
        sound_.samples.resize(loopFrames_ * 2);
        return sound_;
    }

private:
    Sound sound_;
    size_t loopFrames_;
    double framesPerBeat_;
};

double Time(size_t frame) {
    return static_cast<double>(frame) / kSampleRate;
}

// Calls body(frame, t) from start for seconds of sound, stopping at the end of the buffer.
template <typename Body> void ForEachFrame(Sound& sound, size_t start, double seconds, Body body) {
    // The body receives the absolute frame for writing and the time since the note's start for its
    // envelope. Frames come strictly in order, which the phase counters and filters in the
    // instruments depend on. A start beyond the buffer yields an empty range.
    const size_t end = std::min(sound.FrameCount(), start + Frames(seconds));
    for (size_t i = start; i < end; ++i) {
        body(i, Time(i - start));
    }
}

// A sine whose pitch falls from 158 Hz towards 48 Hz. After 25 ms it has reached 48 + 110 * 0.37,
// about 88 Hz.
void Kick(Part& part, double beat, double velocity) {
    double phase = 0.0;
    ForEachFrame(part.Target(), part.FrameAt(beat), 0.5, [&](size_t i, double t) {
        // The phase, in cycles, is summed frame by frame because the frequency changes;
        // multiplying the current frequency by t would bend the pitch wrongly.
        phase += (48.0 + 110.0 * std::exp(-t / 0.025)) / kSampleRate;
        const double value = SineTable().At(phase) * Percussive(t, 0.0015, 0.16);
        AddStereo(part.Target(), i, static_cast<float>(0.9 * velocity * value), 0.0f);
    });
}

// Mixes a short 185 Hz tone for the body with band-passed noise for the rattle. The decay argument
// shapes the rattle alone, so a small value gives a drier hit with the same body.
void Snare(Part& part, double beat, double velocity, uint32_t seed, double decay = 0.09) {
    Noise noise(seed);
    Biquad band = Biquad::BandPass(1900.0, 0.7);
    ForEachFrame(part.Target(), part.FrameAt(beat), 0.35, [&](size_t i, double t) {
        const double tone = SineTable().At(185.0 * t) * Percussive(t, 0.001, 0.045);
        const double rattle = band.Process(noise.Next()) * Percussive(t, 0.001, decay);
        AddStereo(part.Target(), i, static_cast<float>(velocity * (0.35 * tone + 0.9 * rattle)), 0.05f);
    });
}

void Hat(Part& part, double beat, double velocity, uint32_t seed, double decay = 0.02) {
    Noise noise(seed);
    Biquad high = Biquad::HighPass(7500.0, 0.7);
    // Rendering for eight decay times lets the envelope fall to about 0.0003 whatever the decay:
    // 0.16 seconds for the default 0.02, 0.8 seconds for an open hat at 0.1.
    ForEachFrame(part.Target(), part.FrameAt(beat), decay * 8.0, [&](size_t i, double t) {
        const double value = high.Process(noise.Next()) * Percussive(t, 0.0005, decay);
        AddStereo(part.Target(), i, static_cast<float>(0.45 * velocity * value), 0.25f);
    });
}

void Shaker(Part& part, double beat, double velocity, uint32_t seed) {
    Noise noise(seed);
    Biquad band = Biquad::BandPass(6000.0, 1.2);
    ForEachFrame(part.Target(), part.FrameAt(beat), 0.12, [&](size_t i, double t) {
        // With a sustain of zero this is a soft burst: 12 ms up, then falling for 50 ms. The hold
        // ends at 60 ms, where the level is 0.04, and the 10 ms release is over well before
        // rendering stops at 0.12 seconds.
        const double value = band.Process(noise.Next()) * Adsr(t, 0.012, 0.05, 0.0, 0.01, 0.06);
        AddStereo(part.Target(), i, static_cast<float>(0.6 * velocity * value), -0.3f);
    });
}

void Bass(Part& part, const Note& note) {
    const double frequency = NoteFrequency(note.midi);
    // The cutoff follows the note so that low and high notes keep a similar tone: 65 Hz gives 390
    // Hz. From 200 Hz upward the cap of 1200 Hz applies.
    Biquad low = Biquad::LowPass(std::min(1200.0, frequency * 6.0), 0.8);
    const double length = part.Seconds(note.length);
    // The extra 0.1 seconds covers the 0.06 second release. The other held instruments keep the
    // same rule, as a render time shorter than the release would end the note with a click.
    ForEachFrame(part.Target(), part.FrameAt(note.beat), length + 0.1, [&](size_t i, double t) {
        const double phase = frequency * t;
        const double raw = 0.75 * SineTable().At(phase) + 0.35 * WarmSawTable().At(phase);
        const double value = low.Process(static_cast<float>(raw)) * Adsr(t, 0.005, 0.15, 0.7, 0.06, length);
        AddStereo(part.Target(), i, static_cast<float>(note.velocity * value), 0.0f);
    });
}

// Two-operator FM with the modulator at the carrier's frequency: a soft electric piano.
void Piano(Part& part, const Note& note, float pan) {
    const double frequency = NoteFrequency(note.midi);
    const double length = part.Seconds(note.length);
    ForEachFrame(part.Target(), part.FrameAt(note.beat), length + 0.3, [&](size_t i, double t) {
        const double phase = frequency * t;
        // The modulation depth drops from 1.25 to 0.25, so a note starts bright and turns almost
        // into a plain sine.
        const double index = 0.25 + 1.0 * std::exp(-t * 5.0);
        const double value = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * phase));
        // The second factor keeps a held note fading, as a struck string or tine does, where the
        // sustain level alone would hold it steady.
        const double envelope = Adsr(t, 0.003, 0.8, 0.35, 0.25, length) * std::exp(-t * 0.8);
        AddStereo(part.Target(), i, static_cast<float>(note.velocity * 0.5 * envelope * value), pan);
    });
}

// Plays the note twice, 6 cents flat on the left and 6 cents sharp on the right, which makes the
// sound wide and slowly moving.
void Pad(Part& part, const Note& note) {
    const double length = part.Seconds(note.length);
    for (int side = 0; side < 2; ++side) {
        const double detune = side == 0 ? -0.06 : 0.06;
        const double frequency = NoteFrequency(note.midi + detune);
        // Created anew for each side, since a filter carries the history of the signal it has
        // processed.
        Biquad low = Biquad::LowPass(1400.0, 0.7);
        ForEachFrame(part.Target(), part.FrameAt(note.beat), length + 0.8, [&](size_t i, double t) {
            // The right side starts 0.37 of a cycle later, so the two voices do not begin in step.
            const auto raw = static_cast<float>(WarmSawTable().At(frequency * t + 0.37 * side));
            const double value = low.Process(raw) * Adsr(t, 0.35, 0.4, 0.8, 0.7, length);
            AddStereo(part.Target(), i, static_cast<float>(0.22 * note.velocity * value), side == 0 ? -0.5f : 0.5f);
        });
    }
}

void Lead(Part& part, const Note& note, float pan, double sustain) {
    const double frequency = NoteFrequency(note.midi);
    const double length = part.Seconds(note.length);
    Biquad low = Biquad::LowPass(3500.0, 0.7);
    double phase = 0.0;
    ForEachFrame(part.Target(), part.FrameAt(note.beat), length + 0.15, [&](size_t i, double t) {
        // The vibrato swings the pitch by 0.4 percent, about 7 cents, 5.5 times a second. It fades
        // in between 0.15 and 0.35 seconds, so the start of a note stays steady and a very short
        // one has practically none.
        const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        phase += frequency * vibrato / kSampleRate;
        const auto raw = static_cast<float>(MellowSquareTable().At(phase));
        const double value = low.Process(raw) * Adsr(t, 0.01, 0.14, sustain, 0.12, length);
        AddStereo(part.Target(), i, static_cast<float>(0.45 * note.velocity * value), pan);
    });
}

// Ping-pong echo read around the loop, so the repeats of the last notes land on the first bars.
Sound Echo(const Sound& dry, size_t frames, double framesPerBeat) {
    // The taps below read from the dry signal and add to this copy, so there is no feedback and
    // each note gets exactly three repeats.
    Sound wet = dry;
    struct Tap {
        double beats;
        float gain;
        float pan;
    };
    // Three quarters of a beat apart, alternating right, left, right and growing quieter.
    const Tap taps[] = {{0.75, 0.32f, 0.8f}, {1.5, 0.2f, -0.8f}, {2.25, 0.11f, 0.8f}};
    for (const Tap& tap : taps) {
        const auto delay = static_cast<size_t>(std::llround(tap.beats * framesPerBeat));
        for (size_t i = 0; i < frames; ++i) {
            // The delay is reduced first so that the unsigned subtraction cannot wrap below zero.
            // With 100 frames and a delay of 30, frame 10 reads (10 + 100 - 30) % 100 = 80, near
            // the end of the loop. This needs a part that is already folded.
            const size_t from = (i + frames - delay % frames) % frames;
            // Reduced to mono because the tap's own pan decides where the repeat sits.
            const float mono = 0.5f * (dry.samples[2 * from] + dry.samples[2 * from + 1]);
            AddStereo(wet, i, mono * tap.gain, tap.pan);
        }
    }
    return wet;
}

// Moves a note by scale steps within a key (pitch classes from the tonic up), for harmonies a third below.
double Diatonic(double midi, int steps, const std::array<int, 7>& scale) {
    const auto note = static_cast<int>(midi);
    const int tonic = scale[0];
    // Semitones from the nearest tonic at or below the note, 0 to 11.
    const int above = (note % 12 - tonic + 12) % 12;
    int index = 0;
    while (index < 7 && (scale[static_cast<size_t>(index)] - tonic + 12) % 12 != above) {
        ++index;
    }
    // A note outside the scale has no degree to step from and is returned unchanged.
    if (index == 7) {
        return midi;
    }
    const int target = index + steps;
    // Integer division rounds towards zero, so negative targets need the shift by 6 to round down.
    // C at 72 moved by -2 in C major gives target -2, octave -1 and degree 5, hence 72 - 12 + 9 =
    // 69, the A below.
    const int octave = target >= 0 ? target / 7 : (target - 6) / 7;
    const int degree = target - octave * 7;
    return static_cast<double>(note - above + octave * 12 + (scale[static_cast<size_t>(degree)] - tonic + 12) % 12);
}

// Tempo and length in bars of four beats. The three songs differ in both, yet each lasts 32
// seconds: 64 beats at 120, 48 at 90 and 80 at 150 bpm.
struct Song {
    double bpm;
    int bars;
    double framesPerBeat() const { return kSampleRate * 60.0 / bpm; }
    size_t frames() const { return static_cast<size_t>(std::llround(bars * 4 * framesPerBeat())); }
};

// The part must hold at least as many samples as the master, which folding to the same loop length
// guarantees.
void Mix(Sound& master, const Sound& part, double gain) {
    for (size_t i = 0; i < master.samples.size(); ++i) {
        master.samples[i] += static_cast<float>(part.samples[i] * gain);
    }
}

Sound Finish(Sound master) {
    Normalise(master, kMusicLoudnessDb, kCeilingDb, true);
    return master;
}

std::vector<Note> Offset(const std::vector<Note>& phrase, double beats) {
    std::vector<Note> moved = phrase;
    for (Note& note : moved) {
        note.beat += beats;
    }
    return moved;
}

// Friendly and bouncy: C major, I-V-vi-IV, octave-jumping bass, off-beat piano, a singable lead.
Sound MenuLoop() {
    const Song song{120.0, 16};
    const size_t frames = song.frames();
    const double fpb = song.framesPerBeat();
    Part drums(frames, fpb), bass(frames, fpb), piano(frames, fpb), pad(frames, fpb), lead(frames, fpb);
    // Roots, stabs and pads are parallel tables indexed by bar % 4; a change of chord has to be
    // made in all three.
    const double roots[] = {36.0, 43.0, 45.0, 41.0};
    const std::array<std::array<double, 3>, 4> stabs = {
        {{64.0, 67.0, 72.0}, {62.0, 67.0, 71.0}, {64.0, 69.0, 72.0}, {65.0, 69.0, 72.0}}};
    const std::array<std::array<double, 3>, 4> pads = {
        {{55.0, 60.0, 64.0}, {55.0, 59.0, 62.0}, {57.0, 60.0, 64.0}, {57.0, 60.0, 65.0}}};
    // Goes up with each noise hit so that no two sound identical. A bar uses ten seeds, so this
    // song ends at 1159, clear of the 2000 and 3000 where the other songs start.
    uint32_t seed = 1000;
    for (int bar = 0; bar < song.bars; ++bar) {
        const double b = bar * 4.0;
        const auto chord = static_cast<size_t>(bar % 4);
        for (int eighth = 0; eighth < 8; ++eighth) {
            const double octave = eighth % 2 == 1 ? 12.0 : 0.0;
            Bass(bass, {b + eighth * 0.5, 0.35, roots[chord] + octave, eighth % 2 == 0 ? 0.9 : 0.7});
            // The last eighth of every fourth bar rings longer and leads into the next round of
            // the chords.
            const bool open = bar % 4 == 3 && eighth == 7;
            Hat(drums, b + eighth * 0.5, eighth % 2 == 1 ? 0.6 : 0.35, seed++, open ? 0.1 : 0.02);
        }
        for (int beat = 0; beat < 4; ++beat) {
            for (double midi : stabs[chord]) {
                // Half a beat after each beat, in the gaps between the kick and snare hits on the
                // beat.
                Piano(piano, {b + beat + 0.5, 0.3, midi, 0.5}, -0.25f);
            }
        }
        for (double midi : pads[chord]) {
            Pad(pad, {b, 4.0, midi, 1.0});
        }
        Kick(drums, b, 1.0);
        Kick(drums, b + 2.0, 1.0);
        // An extra, softer kick in every second bar pushes into the following one.
        if (bar % 2 == 1) {
            Kick(drums, b + 3.5, 0.7);
        }
        Snare(drums, b + 1.0, 0.8, seed++);
        Snare(drums, b + 3.0, 0.8, seed++);
    }
    // Beats count from the start of the four-bar phrase. Velocity is left out and takes its
    // default of 1.
    const std::vector<Note> phraseA = {
        {0, 1, 76},   {1, 0.5, 79},   {1.5, 0.5, 76}, {2, 1, 72},      {3, 1, 74},      // C
        {4, 1, 74},   {5, 0.5, 71},   {5.5, 0.5, 74}, {6, 1.5, 79},                     // G
        {8, 0.5, 72}, {8.5, 0.5, 76}, {9, 1, 81},     {10, 0.5, 79},   {10.5, 0.5, 76}, // Am
        {11, 1, 72},  {12, 1, 77},    {13, 0.5, 76},  {13.5, 0.5, 74}, {14, 2, 72},     // F
    };
    const std::vector<Note> phraseB = {
        {0, 0.5, 79}, {0.5, 0.5, 79}, {1, 0.5, 81},    {1.5, 0.5, 79}, {2, 1, 76},     {3, 1, 72}, // C
        {4, 0.5, 71}, {4.5, 0.5, 74}, {5, 1, 79},      {6, 0.5, 77},   {6.5, 0.5, 74}, {7, 1, 71}, // G
        {8, 0.5, 69}, {8.5, 0.5, 72}, {9, 1, 76},      {10, 1, 81},    {11, 1, 79},                // Am
        {12, 1, 81},  {13, 0.5, 79},  {13.5, 0.5, 77}, {14, 1, 76},    {15, 1, 74},                // F
    };
    const std::array<int, 7> cMajor = {0, 2, 4, 5, 7, 9, 11};
    // Four sections of 16 beats fill the 16 bars in the order A, B, A, B. The second half repeats
    // the melody with a quieter harmony on the other side, so it grows without new material.
    for (int section = 0; section < 4; ++section) {
        for (const Note& note : Offset(section % 2 == 0 ? phraseA : phraseB, section * 16.0)) {
            Lead(lead, note, 0.15f, 0.55);
            if (section >= 2) {
                Note harmony = note;
                // Two scale steps down is a third, major or minor as the key demands; a fixed
                // number of semitones would leave the scale.
                harmony.midi = Diatonic(note.midi, -2, cMajor);
                harmony.velocity = 0.45;
                Lead(lead, harmony, -0.3f, 0.55);
            }
        }
    }
    Sound master;
    master.channels = 2;
    master.samples.assign(frames * 2, 0.0f);
    Mix(master, drums.Fold(), 0.8);
    Mix(master, bass.Fold(), 0.55);
    Mix(master, piano.Fold(), 0.35);
    Mix(master, pad.Fold(), 0.5);
    // Folded first, then echoed: Echo reads just the first loop length, so ringing notes must
    // already be back at the start.
    Mix(master, Echo(lead.Fold(), frames, fpb), 0.7);
    return Finish(master);
}

// Calm: 90 bpm, IV-V-iii-vi with seventh chords, a slow pad, a soft arpeggio and a sparse lead with echoes.
Sound CalmLoop() {
    const Song song{90.0, 12};
    const size_t frames = song.frames();
    const double fpb = song.framesPerBeat();
    Part drums(frames, fpb), bass(frames, fpb), arp(frames, fpb), pad(frames, fpb), lead(frames, fpb);
    const double roots[] = {41.0, 43.0, 40.0, 45.0};
    const std::array<std::array<double, 4>, 4> chords = {
        {{53.0, 57.0, 60.0, 64.0}, {55.0, 59.0, 62.0, 64.0}, {52.0, 55.0, 59.0, 62.0}, {57.0, 60.0, 64.0, 67.0}}};
    // Positions within the four-note chord, rising and then falling back. The notes are played an
    // octave above the pad, which uses the same chord table.
    const int arpOrder[] = {0, 1, 2, 3, 2, 1, 2, 1};
    uint32_t seed = 2000;
    for (int bar = 0; bar < song.bars; ++bar) {
        const double b = bar * 4.0;
        const auto chord = static_cast<size_t>(bar % 4);
        Bass(bass, {b, 1.8, roots[chord], 0.8});
        // The second bass note falls together with the second kick, a fifth above the root in even
        // bars and an octave above it in odd ones.
        Bass(bass, {b + 2.5, 1.3, roots[chord] + (bar % 2 == 0 ? 7.0 : 12.0), 0.6});
        for (double midi : chords[chord]) {
            Pad(pad, {b, 4.0, midi, 0.8});
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            const double midi = chords[chord][static_cast<size_t>(arpOrder[eighth])] + 12.0;
            Piano(arp, {b + eighth * 0.5, 0.45, midi, eighth == 0 ? 0.5 : 0.35}, -0.35f);
            Shaker(drums, b + eighth * 0.5, eighth % 2 == 1 ? 0.4 : 0.25, seed++);
        }
        Kick(drums, b, 0.6);
        Kick(drums, b + 2.5, 0.45);
        Snare(drums, b + 2.0, 0.35, seed++, 0.05);
    }
    const std::vector<Note> phraseA = {
        {0, 1.5, 69}, {1.5, 0.5, 72}, {2, 2, 76},                     // Fmaj7
        {4, 1, 74},   {5, 1, 71},     {6, 2, 67},                     // G6
        {8, 1, 67},   {9, 1, 71},     {10, 1.5, 76}, {11.5, 0.5, 74}, // Em7
        {12, 2, 72},  {14, 1, 71},    {15, 1, 69},                    // Am7
    };
    const std::vector<Note> phraseB = {
        {0, 1.5, 72}, {1.5, 0.5, 76}, {2, 2, 81},               // Fmaj7
        {4, 1, 79},   {5, 1, 74},     {6, 2, 71},               // G6
        {8, 1.5, 76}, {9.5, 0.5, 74}, {10, 1, 71}, {11, 1, 67}, // Em7
        {12, 3, 69},                                            // Am7
    };
    for (const Note& note : phraseA) {
        Lead(lead, note, 0.2f, 0.7);
    }
    // The phrases cover bars 0 to 7. The last four bars have no lead beyond its fading echoes,
    // which leaves a rest before the loop starts again.
    for (const Note& note : Offset(phraseB, 16.0)) {
        Lead(lead, note, 0.2f, 0.7);
    }
    Sound master;
    master.channels = 2;
    master.samples.assign(frames * 2, 0.0f);
    Mix(master, drums.Fold(), 0.6);
    Mix(master, bass.Fold(), 0.6);
    Mix(master, arp.Fold(), 0.35);
    Mix(master, pad.Fold(), 0.6);
    Mix(master, Echo(lead.Fold(), frames, fpb), 0.55);
    return Finish(master);
}

// Fast: 150 bpm, E minor i-VI-III-VII, four-on-the-floor, driving eighths, a sixteenth arpeggio, a breakdown.
Sound FastLoop() {
    const Song song{150.0, 20};
    const size_t frames = song.frames();
    const double fpb = song.framesPerBeat();
    Part drums(frames, fpb), bass(frames, fpb), arp(frames, fpb), pad(frames, fpb), lead(frames, fpb);
    const double roots[] = {40.0, 36.0, 43.0, 38.0};
    const std::array<std::array<double, 4>, 4> arpChords = {
        {{64.0, 67.0, 71.0, 76.0}, {64.0, 67.0, 72.0, 76.0}, {62.0, 67.0, 71.0, 74.0}, {62.0, 66.0, 69.0, 74.0}}};
    const std::array<std::array<double, 3>, 4> padChords = {
        {{52.0, 55.0, 59.0}, {52.0, 55.0, 60.0}, {50.0, 55.0, 59.0}, {50.0, 54.0, 57.0}}};
    const int arpOrder[] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 2, 1};
    const double bassOctaves[] = {0, 0, 12, 0, 0, 0, 12, 0};
    const double hatVelocity[] = {0.5, 0.25, 0.35, 0.25};
    uint32_t seed = 3000;
    for (int bar = 0; bar < song.bars; ++bar) {
        const double b = bar * 4.0;
        const auto chord = static_cast<size_t>(bar % 4);
        // Bars 12 to 15 drop the kick, thin the bass to beats 0 and 2 and raise the pad, while
        // hats, snare and arpeggio carry on.
        const bool breakdown = bar >= 12 && bar < 16;
        for (int eighth = 0; eighth < 8; ++eighth) {
            if (!breakdown || eighth % 4 == 0) {
                Bass(bass, {b + eighth * 0.5, 0.4, roots[chord] + bassOctaves[eighth], eighth % 2 == 0 ? 0.9 : 0.75});
            }
        }
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            const double midi = arpChords[chord][static_cast<size_t>(arpOrder[sixteenth])];
            // A note of 0.2 beats lasts 0.08 seconds at this tempo. With the low sustain of 0.3
            // the lead voice sounds plucked, and the first of every four is accented.
            Lead(arp, {b + sixteenth * 0.25, 0.2, midi, sixteenth % 4 == 0 ? 0.45 : 0.32}, 0.35f, 0.3);
            Hat(drums, b + sixteenth * 0.25, hatVelocity[sixteenth % 4], seed++);
        }
        for (double midi : padChords[chord]) {
            Pad(pad, {b, 4.0, midi, breakdown ? 1.0 : 0.7});
        }
        for (int beat = 0; beat < 4; ++beat) {
            if (!breakdown) {
                Kick(drums, b + beat, 1.0);
            }
        }
        Snare(drums, b + 1.0, 0.85, seed++);
        Snare(drums, b + 3.0, 0.85, seed++);
        // A snare roll over the last two beats of the breakdown, rising from 0.3 to 0.79,
        // announces the return of the kick in bar 16.
        if (bar == 15) {
            for (int step = 0; step < 8; ++step) {
                Snare(drums, b + 2.0 + step * 0.25, 0.3 + 0.07 * step, seed++, 0.05);
            }
        }
    }
    const std::vector<Note> phrase = {
        {0, 0.5, 71}, {0.5, 0.5, 76}, {1, 0.5, 79},  {1.5, 0.5, 78},  {2, 1, 76},      {3, 1, 71},  // Em
        {4, 0.5, 72}, {4.5, 0.5, 76}, {5, 1, 79},    {6, 0.5, 81},    {6.5, 0.5, 79},  {7, 1, 76},  // C
        {8, 0.5, 74}, {8.5, 0.5, 79}, {9, 1, 83},    {10, 0.5, 81},   {10.5, 0.5, 79}, {11, 1, 74}, // G
        {12, 1, 78},  {13, 1, 81},    {14, 0.5, 78}, {14.5, 0.5, 76}, {15, 1, 74},                  // D
    };
    // Listed from the tonic E upward, not in numeric order, because Diatonic takes the first entry
    // as the tonic and the position as the scale degree.
    const std::array<int, 7> eMinor = {4, 6, 7, 9, 11, 0, 2};
    // Start beats of bars 4, 8 and 16. The opening four bars and the breakdown stay without a
    // lead, and the harmony joins in the middle section alone.
    const double sections[] = {16.0, 32.0, 64.0};
    for (double start : sections) {
        for (const Note& note : Offset(phrase, start)) {
            Lead(lead, note, -0.1f, 0.6);
            if (start == 32.0) {
                Note harmony = note;
                harmony.midi = Diatonic(note.midi, -2, eMinor);
                harmony.velocity = 0.45;
                Lead(lead, harmony, 0.3f, 0.6);
            }
        }
    }
    Sound master;
    master.channels = 2;
    master.samples.assign(frames * 2, 0.0f);
    Mix(master, drums.Fold(), 0.8);
    Mix(master, bass.Fold(), 0.55);
    Mix(master, arp.Fold(), 0.3);
    Mix(master, pad.Fold(), 0.45);
    Mix(master, Echo(lead.Fold(), frames, fpb), 0.6);
    return Finish(master);
}

} // namespace

// The path decides more than the place: its extension selects the Ogg encoder, and the "_loop"
// ending makes the report check the seam.
std::vector<NamedSound> MakeMusic() {
    std::vector<NamedSound> music;
    music.push_back({"music/menu_loop.ogg", MenuLoop()});
    music.push_back({"music/calm_loop.ogg", CalmLoop()});
    music.push_back({"music/fast_loop.ogg", FastLoop()});
    return music;
}

} // namespace sound_gen
