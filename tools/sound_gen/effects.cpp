/*
 * Synthesises the one-off sound effects sample by sample and returns them with their file names.
 * Each builder starts from a silent mono buffer and fills it with tones from wave tables or sines,
 * mostly shaped by an envelope and often joined by filtered noise. Tones with a moving pitch add
 * up their phase in cycles, frame by frame. MakeEffects collects the results and normalises them
 * at the end, so the mixing factors inside a builder set the balance between its layers, not the
 * final volume.
 */
#include "analysis.h"
#include "sounds.h"

#include <algorithm>

namespace sound_gen {

namespace {

// Both are passed to Normalise for every effect; a sound with sharp peaks can end up quieter than
// this target because the peak ceiling takes precedence.
constexpr double kEffectLoudnessDb = -16.0;
constexpr double kCeilingDb = -1.0;

// The buffer is zeroed because AddBell adds to what is there; builders with a single loop simply
// overwrite it.
Sound Mono(double seconds) {
    Sound sound;
    sound.channels = 1;
    sound.samples.assign(Frames(seconds), 0.0f);
    return sound;
}

double Time(size_t frame) {
    return static_cast<double>(frame) / kSampleRate;
}

// Exponential glide from one frequency to another over length seconds, then held.
double Glide(double t, double from, double to, double length) {
    // The glide covers equal pitch intervals in equal times, as the ear expects: from 1400 to 160
    // Hz it passes about 473 Hz halfway, not 780. Both frequencies must be above zero and the
    // length must not be zero.
    return from * std::pow(to / from, std::clamp(t / length, 0.0, 1.0));
}

// A bell-like note: sine with a quiet octave and a faint fifth above it, struck and decaying.
void AddBell(Sound& sound, double start, double midi, double decay, double level) {
    const double frequency = NoteFrequency(midi);
    // Notes are added to the buffer, so they can overlap; a tail that runs past the end of the
    // sound is cut off, and a start beyond the end adds nothing.
    const size_t first = Frames(start);
    for (size_t i = first; i < sound.FrameCount(); ++i) {
        const double t = Time(i - first);
        const double envelope = Percussive(t, 0.003, decay);
        // Stops once the note has faded out. The time test keeps the loop from ending at the
        // onset, where the envelope can still be close to zero.
        if (envelope < 1e-4 && t > 0.01) {
            break;
        }
        const double phase = frequency * t;
        // The octave has an extra decay of its own, twice as fast as the decay time given, so the
        // note is brightest when struck and mellows as it rings. The third partial follows the
        // common envelope only.
        const double value = SineTable().At(phase) + 0.3 * SineTable().At(2.0 * phase) * std::exp(-t / (decay * 0.5)) +
                             0.1 * SineTable().At(3.0 * phase);
        sound.samples[i] += static_cast<float>(level * envelope * value);
    }
}

// Two bells 60 ms apart, the second seven semitones (a fifth) higher, a little louder and longer,
// so that the blip seems to rise.
Sound ScoreBlip(double baseMidi) {
    Sound sound = Mono(0.32);
    AddBell(sound, 0.0, baseMidi, 0.05, 0.6);
    AddBell(sound, 0.06, baseMidi + 7.0, 0.09, 0.7);
    return sound;
}

Sound GameOverJingle() {
    Sound sound = Mono(2.6);
    const double arpeggio[] = {72.0, 76.0, 79.0, 84.0};
    for (int i = 0; i < 4; ++i) {
        AddBell(sound, 0.13 * i, arpeggio[i], 0.18, 0.5);
    }
    // The closing chord: FM electric-piano voices with a slow vibrato, each a little detuned for width.
    const double chord[] = {72.0, 76.0, 79.0, 84.0};
    // The chord enters at 0.6 s, 0.21 s after the last arpeggio note starts, and is added over its
    // tail.
    const size_t first = Frames(0.6);
    for (double midi : chord) {
        const double frequency = NoteFrequency(midi);
        double phase = 0.0;
        for (size_t i = first; i < sound.FrameCount(); ++i) {
            const double t = Time(i - first);
            // The vibrato swings five times a second by up to 0.3 percent, about 5 cents, and
            // grows over the first 0.4 s: at 0.2 s it has half its depth. The chord thus starts
            // steady.
            const double vibrato = 1.0 + 0.003 * std::sin(kTwoPi * 5.0 * t) * std::min(1.0, t / 0.4);
            phase += frequency * vibrato / kSampleRate;
            // Modulator and carrier share one frequency, so the overtones stay harmonic. The index
            // falls from 1.2 to about 0.44 after 0.4 s, which takes the voice from a bright strike
            // to a nearly pure tone.
            const double index = 1.2 * std::exp(-t * 2.5);
            const double value = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * phase));
            const double envelope = Adsr(t, 0.01, 0.6, 0.5, 0.8, 1.2);
            sound.samples[i] += static_cast<float>(0.22 * envelope * value);
        }
    }
    return sound;
}

Sound ButtonClick() {
    Sound sound = Mono(0.05);
    Noise noise(11);
    Biquad band = Biquad::BandPass(3200.0, 1.5);
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        // The pitch is constant here, so the phase can be taken directly from the time without a
        // running sum.
        const double tone = SineTable().At(1700.0 * t) * Percussive(t, 0.0005, 0.008);
        const double tick = band.Process(noise.Next()) * Percussive(t, 0.0002, 0.003);
        sound.samples[i] = static_cast<float>(0.7 * tone + 1.5 * tick);
    }
    return sound;
}

Sound Shot() {
    Sound sound = Mono(0.24);
    Noise noise(23);
    Biquad band = Biquad::BandPass(2000.0, 0.8);
    double phase = 0.0;
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        // A gliding pitch needs a running phase. Glide times t would not sound the wanted
        // frequency: its slope also contains the change of the glide, and for this fall the pitch
        // would reach zero after about 0.09 s.
        phase += Glide(t, 1400.0, 160.0, 0.2) / kSampleRate;
        const double pew = MellowSquareTable().At(phase) * Adsr(t, 0.002, 0.05, 0.6, 0.12, 0.1);
        const double burst = band.Process(noise.Next()) * Percussive(t, 0.001, 0.025);
        sound.samples[i] = static_cast<float>(0.6 * pew + 0.8 * burst);
    }
    return sound;
}

// A plane's guns: two quick, dry cracks a few milliseconds apart, light enough to repeat several times a second.
Sound GunBurst() {
    Sound sound = Mono(0.12);
    Noise noise(51);
    Biquad band = Biquad::BandPass(3200.0, 1.1);
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        const double first = Percussive(t, 0.0005, 0.018);
        // The second crack replays the same envelope 45 ms later at 0.8 of the level. The
        // condition keeps negative times out of the envelope; both cracks shape one continuous
        // stream of filtered noise.
        const double second = t > 0.045 ? Percussive(t - 0.045, 0.0005, 0.018) : 0.0;
        sound.samples[i] = static_cast<float>(band.Process(noise.Next()) * (first + 0.8 * second));
    }
    return sound;
}

Sound Hit() {
    Sound sound = Mono(0.22);
    Noise noise(37);
    Biquad low = Biquad::LowPass(1500.0, 0.7);
    double phase = 0.0;
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        // The pitch falls for the first 0.12 s and then holds at 70 Hz while the thump dies away.
        phase += Glide(t, 230.0, 70.0, 0.12) / kSampleRate;
        const double thump = SineTable().At(phase) * Percussive(t, 0.001, 0.06);
        const double crack = low.Process(noise.Next()) * Percussive(t, 0.0005, 0.02);
        sound.samples[i] = static_cast<float>(0.9 * thump + 1.2 * crack);
    }
    return sound;
}

Sound Explosion() {
    Sound sound = Mono(1.7);
    Noise noise(41);
    // Two low-passes in series cut more steeply than one; their cut-offs move together while their
    // resonances differ.
    Biquad low = Biquad::LowPass(3000.0, 0.9);
    Biquad lowSecond = Biquad::LowPass(3000.0, 0.6);
    double rumblePhase = 0.0;
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        // Working out new coefficients is costly, so it happens once in 64 samples, starting with
        // the first. The cut-off is about 866 Hz at 0.5 s and stays at 250 Hz from 1 s on.
        if (i % 64 == 0) {
            // The cut-off falls as the blast dies away; coefficients change, the filter memory carries on.
            Biquad next = Biquad::LowPass(Glide(t, 3000.0, 250.0, 1.0), 0.9);
            Biquad nextSecond = Biquad::LowPass(Glide(t, 3000.0, 250.0, 1.0), 0.6);
            low.CopyCoefficients(next);
            lowSecond.CopyCoefficients(nextSecond);
        }
        const double roar = lowSecond.Process(low.Process(noise.Next())) * Percussive(t, 0.004, 0.4);
        rumblePhase += Glide(t, 60.0, 32.0, 1.0) / kSampleRate;
        const double rumble = SineTable().At(rumblePhase) * Percussive(t, 0.01, 0.45);
        sound.samples[i] = static_cast<float>(1.4 * roar + 0.5 * rumble);
    }
    return sound;
}

Sound Jump() {
    Sound sound = Mono(0.3);
    double phase = 0.0;
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        // The only upward glide on the square-like table: 280 to 760 Hz in 0.18 s, well over an
        // octave, then held for the rest of the sound.
        phase += Glide(t, 280.0, 760.0, 0.18) / kSampleRate;
        sound.samples[i] =
            static_cast<float>(0.6 * MellowSquareTable().At(phase) * Adsr(t, 0.005, 0.08, 0.6, 0.1, 0.18));
    }
    return sound;
}

Sound Tap() {
    Sound sound = Mono(0.08);
    Noise noise(53);
    Biquad band = Biquad::BandPass(1800.0, 2.0);
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        const double body = SineTable().At(950.0 * t) * Percussive(t, 0.0008, 0.014);
        // 2300 Hz is about 2.4 times the body's 950 Hz, not a whole multiple, so the two are heard
        // as a knock and not as one musical note.
        const double knock = SineTable().At(2300.0 * t) * Percussive(t, 0.0005, 0.005);
        const double grain = band.Process(noise.Next()) * Percussive(t, 0.0003, 0.004);
        sound.samples[i] = static_cast<float>(0.8 * body + 0.35 * knock + 0.8 * grain);
    }
    return sound;
}

Sound Death() {
    Sound sound = Mono(0.95);
    Noise noise(67);
    Biquad low = Biquad::LowPass(2000.0, 0.7);
    double phase = 0.0;
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        // The wobble shifts the pitch by up to 6 percent, about a semitone, eleven times a second.
        // It scales the frequency inside the running phase, so the waveform stays continuous while
        // the pitch falls.
        const double wobble = 1.0 + 0.06 * std::sin(kTwoPi * 11.0 * t);
        phase += Glide(t, 620.0, 70.0, 0.8) * wobble / kSampleRate;
        const double fall = MellowSquareTable().At(phase) * Adsr(t, 0.005, 0.2, 0.7, 0.25, 0.65);
        const double crunch = low.Process(noise.Next()) * Percussive(t, 0.002, 0.12);
        sound.samples[i] = static_cast<float>(0.5 * fall + 1.0 * crunch);
    }
    return sound;
}

Sound PowerUp() {
    Sound sound = Mono(0.7);
    const double notes[] = {72.0, 76.0, 79.0, 84.0, 88.0};
    // Notes start every 50 ms, the last at 0.2 s, and ring over one another. The second voice of
    // each comes 12 ms later and 0.12 semitones higher, a ratio of about 1.007, and the two beat
    // slowly against each other.
    for (int i = 0; i < 5; ++i) {
        AddBell(sound, 0.05 * i, notes[i], 0.12, 0.45);
        // A slightly sharp second voice makes the rising run shimmer.
        AddBell(sound, 0.05 * i + 0.012, notes[i] + 0.12, 0.1, 0.2);
    }
    return sound;
}

// A rock crashing into the ground: a low thud under a short gravel spray.
Sound MeteorImpact() {
    Sound sound = Mono(0.6);
    Noise noise(71);
    Biquad low = Biquad::LowPass(900.0, 0.8);
    Biquad band = Biquad::BandPass(2600.0, 1.2);
    double phase = 0.0;
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        phase += Glide(t, 140.0, 45.0, 0.3) / kSampleRate;
        const double thud = SineTable().At(phase) * Percussive(t, 0.002, 0.16);
        const double rumble = low.Process(noise.Next()) * Percussive(t, 0.003, 0.12);
        // This second draw from the noise in the same frame gives the gravel other samples than
        // the rumble, so the two layers are not filtered copies of one signal.
        const double gravel = band.Process(noise.Next()) * Percussive(t, 0.001, 0.05);
        sound.samples[i] = static_cast<float>(1.0 * thud + 1.3 * rumble + 0.5 * gravel);
    }
    return sound;
}

// A hit bird: two quick falling chirps over a soft flutter of noise.
Sound BirdHit() {
    Sound sound = Mono(0.35);
    Noise noise(79);
    Biquad band = Biquad::BandPass(3200.0, 1.5);
    double phase = 0.0;
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        // Time restarts at 0.11 s, so the glide and the envelope play twice, the second chirp at
        // 0.7 of the level. The phase is not reset and runs on without a jump.
        const double local = t < 0.11 ? t : t - 0.11;
        phase += Glide(local, 2600.0, 1300.0, 0.09) / kSampleRate;
        const double chirp = SineTable().At(phase) * Percussive(local, 0.002, 0.04) * (t < 0.11 ? 1.0 : 0.7);
        const double flutter =
            band.Process(noise.Next()) * Percussive(t, 0.005, 0.08) * (0.6 + 0.4 * std::sin(kTwoPi * 38.0 * t));
        sound.samples[i] = static_cast<float>(0.7 * chirp + 0.5 * flutter);
    }
    return sound;
}

// A tile popping under a finger: a short rising bubble.
Sound TilePop() {
    Sound sound = Mono(0.14);
    double phase = 0.0;
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        // Nearly all of the rise is heard, as the glide takes 60 ms of the 140 ms; the rest of the
        // tail holds 1250 Hz. There is no noise layer.
        phase += Glide(t, 420.0, 1250.0, 0.06) / kSampleRate;
        sound.samples[i] = static_cast<float>(0.8 * SineTable().At(phase) * Percussive(t, 0.001, 0.035));
    }
    return sound;
}

// A hurdle knocked by a shin: a hollow wooden clack that drops in pitch, with a short rattle.
Sound HurdleKnock() {
    Sound sound = Mono(0.22);
    Noise noise(83);
    Biquad band = Biquad::BandPass(1800.0, 2.0);
    double phase = 0.0;
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        // The clack drops by exactly one octave in 80 ms and then stays at 260 Hz.
        phase += Glide(t, 520.0, 260.0, 0.08) / kSampleRate;
        const double clack = SineTable().At(phase) * Percussive(t, 0.001, 0.05);
        const double rattle = band.Process(noise.Next()) * Percussive(t, 0.001, 0.03);
        sound.samples[i] = static_cast<float>(0.8 * clack + 0.6 * rattle);
    }
    return sound;
}

// A tapped circle bursting: a bright downward blip over a tiny puff of noise.
Sound CirclePop() {
    Sound sound = Mono(0.16);
    Noise noise(89);
    Biquad high = Biquad::BandPass(4200.0, 1.4);
    double phase = 0.0;
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        // The fall from 1500 to 700 Hz sets this apart from the rising TilePop, which is otherwise
        // built in much the same way.
        phase += Glide(t, 1500.0, 700.0, 0.07) / kSampleRate;
        const double blip = SineTable().At(phase) * Percussive(t, 0.001, 0.04);
        const double puff = high.Process(noise.Next()) * Percussive(t, 0.001, 0.02);
        sound.samples[i] = static_cast<float>(0.75 * blip + 0.4 * puff);
    }
    return sound;
}

// A wing beat: a short puff of air that swells and fades, over a soft low thump rising a little.
Sound Flap() {
    Sound sound = Mono(0.14);
    Noise noise(97);
    Biquad band = Biquad::BandPass(1300.0, 1.2);
    double phase = 0.0;
    for (size_t i = 0; i < sound.FrameCount(); ++i) {
        const double t = Time(i);
        phase += Glide(t, 140.0, 220.0, 0.06) / kSampleRate;
        // The air uses Adsr where the thump uses Percussive, so the two layers follow different
        // curves: the puff swells while the thump is struck.
        const double air = band.Process(noise.Next()) * Adsr(t, 0.02, 0.05, 0.4, 0.05, 0.08);
        const double thump = SineTable().At(phase) * Percussive(t, 0.004, 0.04);
        sound.samples[i] = static_cast<float>(0.9 * air + 0.5 * thump);
    }
    return sound;
}

} // namespace

// The names are relative paths that belong to the returned sounds; this function writes no files
// itself.
std::vector<NamedSound> MakeEffects() {
    std::vector<NamedSound> effects;
    // Four score blips climbing a major chord, so that consecutive points can step upward.
    const double blipNotes[] = {84.0, 88.0, 91.0, 96.0};
    // ScoreBlip adds its own upper fifth to each base note, so the first blip goes from 84 to 91
    // and the last from 96 to 103. The file numbers run from 1 to 4.
    for (int i = 0; i < 4; ++i) {
        effects.push_back({"sfx/score_" + std::to_string(i + 1) + ".wav", ScoreBlip(blipNotes[i])});
    }
    effects.push_back({"sfx/game_over.wav", GameOverJingle()});
    effects.push_back({"sfx/button_click.wav", ButtonClick()});
    effects.push_back({"sfx/shot.wav", Shot()});
    effects.push_back({"sfx/gun_burst.wav", GunBurst()});
    effects.push_back({"sfx/hit.wav", Hit()});
    effects.push_back({"sfx/explosion.wav", Explosion()});
    effects.push_back({"sfx/jump.wav", Jump()});
    effects.push_back({"sfx/tap.wav", Tap()});
    effects.push_back({"sfx/death.wav", Death()});
    effects.push_back({"sfx/power_up.wav", PowerUp()});
    effects.push_back({"sfx/meteor_impact.wav", MeteorImpact()});
    effects.push_back({"sfx/bird_hit.wav", BirdHit()});
    effects.push_back({"sfx/tile_pop.wav", TilePop()});
    effects.push_back({"sfx/hurdle_knock.wav", HurdleKnock()});
    effects.push_back({"sfx/circle_pop.wav", CirclePop()});
    effects.push_back({"sfx/flap.wav", Flap()});
    // Normalising comes last and changes the sounds in place. The false marks them as one-off
    // sounds, so each gets the 15 Hz high-pass and the short closing fade, which also brings tails
    // cut off by the buffer's end down to zero.
    for (NamedSound& effect : effects) {
        Normalise(effect.sound, kEffectLoudnessDb, kCeilingDb, false);
    }
    return effects;
}

} // namespace sound_gen
