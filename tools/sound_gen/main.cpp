// Synthesises every sound of the game, or reports the levels of the files already written. Effects are short and
// stay 16-bit WAV (decoded once, played with no delay); music loops are Ogg Vorbis, streamed while they play.
//
//   sound_gen OUTPUT_DIR            writes OUTPUT_DIR/sfx/*.wav and OUTPUT_DIR/music/*.ogg
//   sound_gen --report OUTPUT_DIR   prints peak, loudness, length and clipping of every sound below OUTPUT_DIR
//
// Output is deterministic: every noise source has a fixed seed.

#include "analysis.h"
#include "ogg_io.h"
#include "sounds.h"
#include "wav_io.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Vorbis quality of the music: about 130 kbit/s for our stereo loops, transparent for synthesised music.
constexpr float kMusicQuality = 0.4f;

// The extension alone picks the codec, for writing and for reading. The comparison is
// case-sensitive, so "x.OGG" does not count as Ogg.
bool IsOgg(const fs::path& path) {
    return path.extension() == ".ogg";
}

bool WriteSound(const fs::path& path, const sound_gen::Sound& sound, std::string& message) {
    return IsOgg(path) ? sound_gen::WriteOgg(path.string(), sound, kMusicQuality, message)
                       : sound_gen::WriteWav(path.string(), sound, message);
}

bool ReadSound(const fs::path& path, sound_gen::Sound& sound, int& rate, std::string& message) {
    return IsOgg(path) ? sound_gen::ReadOgg(path.string(), sound, rate, message)
                       : sound_gen::ReadWav(path.string(), sound, rate, message);
}

// Renders the complete set in memory before the first file is written. A failed write ends the run
// with 1 and leaves the files written before it in place.
int Generate(const fs::path& root) {
    std::error_code error;
    fs::create_directories(root / "sfx", error);
    fs::create_directories(root / "music", error);
    if (error) {
        std::fprintf(stderr, "sound_gen: cannot create %s: %s\n", root.string().c_str(), error.message().c_str());
        return 1;
    }
    std::vector<sound_gen::NamedSound> sounds = sound_gen::MakeEffects();
    // Moved rather than copied, because each element holds the samples of a whole stereo loop.
    for (sound_gen::NamedSound& music : sound_gen::MakeMusic()) {
        sounds.push_back(std::move(music));
    }
    for (const sound_gen::NamedSound& sound : sounds) {
        std::string message;
        if (!WriteSound(root / sound.path, sound.sound, message)) {
            std::fprintf(stderr, "sound_gen: %s\n", message.c_str());
            return 1;
        }
    }
    std::printf("sound_gen: wrote %zu files to %s\n", sounds.size(), root.string().c_str());
    return 0;
}

// Returns 0 when no file is flagged, 1 when the walk fails or finds nothing, and 2 when at least
// one file has a problem, so a script can tell the cases apart.
int Report(const fs::path& root) {
    std::error_code error;
    std::vector<fs::path> files;
    // increment(error) reports a failure through error where ++it would throw, and the condition
    // tests error before the iterator is used again.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file() && (it->path().extension() == ".wav" || IsOgg(it->path()))) {
            files.push_back(it->path());
        }
    }
    if (error || files.empty()) {
        std::fprintf(stderr, "sound_gen: no sound files under %s\n", root.string().c_str());
        return 1;
    }
    // Directory iteration has no defined order; sorting lets two reports be compared line by line.
    std::sort(files.begin(), files.end());
    std::printf("%-24s %3s %7s %8s %8s %9s %9s %6s %6s %7s %s\n", "file", "ch", "length", "peak", "rms", "loudness",
                "dc", "<150", ">8k", "seam", "flags");
    int problems = 0;
    for (const fs::path& file : files) {
        sound_gen::Sound sound;
        int rate = 0;
        std::string message;
        if (!ReadSound(file, sound, rate, message)) {
            std::printf("%-24s unreadable: %s\n", file.filename().string().c_str(), message.c_str());
            // An unreadable file counts as a problem but does not keep the remaining files from
            // being measured.
            ++problems;
            continue;
        }
        // 32767/32768 is the highest value a positive 16-bit sample can hold when full scale is
        // 32768.
        const sound_gen::Levels levels = sound_gen::Measure(sound, 32767.0 / 32768.0);
        std::string flags;
        if (levels.clippedSamples > 0) {
            flags += " CLIPPING(" + std::to_string(levels.clippedSamples) + ")";
        }
        // 0.001 of full scale is -60 dB.
        if (std::abs(levels.dcOffset) > 1e-3) {
            flags += " DC";
        }
        // Loops are recognised by name: "menu_loop.ogg" has the stem "menu_loop" and gets the seam
        // check, while a name without the suffix shows "-" in that column.
        const bool loop = file.stem().string().ends_with("_loop");
        // The limit is the sound's own maxStep rather than a fixed number, so material with large
        // steps of its own tolerates a larger seam.
        if (loop && levels.seamStep > levels.maxStep) {
            flags += " SEAM-CLICK";
        }
        if (rate != sound_gen::kSampleRate) {
            flags += " RATE(" + std::to_string(rate) + ")";
        }
        // A file counts once, however many flags it carries.
        problems += flags.empty() ? 0 : 1;
        const std::string name = fs::relative(file, root, error).string();
        // The shares are fractions, printed as percentages. to_string gives six decimals and the
        // cut to six characters turns 0.012345 into 0.0123; the temporary strings live until
        // printf has returned.
        std::printf("%-24s %3d %6.2fs %5.1fdBFS %5.1fdB %6.1fdB %9.5f %5.1f%% %5.1f%% %7s %s\n", name.c_str(),
                    sound.channels, levels.seconds, levels.peakDb, levels.rmsDb, levels.loudnessDb, levels.dcOffset,
                    100.0 * levels.lowShare, 100.0 * levels.highShare,
                    loop ? std::to_string(levels.seamStep).substr(0, 6).c_str() : "-",
                    flags.empty() ? "ok" : flags.c_str());
    }
    return problems == 0 ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // A lone argument with a leading dash is refused, so a mistyped option or a --report without
    // its folder prints the usage instead of creating a folder of that name.
    if (args.size() == 1 && args[0] != "--report" && !args[0].starts_with("-")) {
        return Generate(args[0]);
    }
    if (args.size() == 2 && args[0] == "--report") {
        return Report(args[1]);
    }
    std::fprintf(stderr, "usage: sound_gen OUTPUT_DIR\n       sound_gen --report OUTPUT_DIR\n");
    // 64 is EX_USAGE of the BSD sysexits convention and stays distinct from the 1 and 2 returned
    // above.
    return 64;
}
