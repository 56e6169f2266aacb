/*
 * Turns command line arguments into an AppOptions value or a one-line error, and builds the usage
 * text. ParseAppOptions walks the arguments once, splits off an inline value if there is one, and
 * lets the matching branch fetch and check its value through small parsing helpers. The first bad
 * argument ends the parse. Rules that span several flags are checked after the loop, so the order
 * of flags on the command line does not matter to them.
 */
#include "engine/host/app_options.h"

#include <charconv>
#include <limits>
#include <optional>

namespace engine {

namespace {

// Accepts text only when the whole of it is one number that fits T. For "12x" from_chars stops at
// the x, so next differs from end and the result is false, although out already holds 12. Callers
// must therefore ignore out on failure.
template <typename T> bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && next == end;
}

// Splits at the first x, so "1920x1080" gives 1920 and 1080, while "1920x1080x2" fails because
// "1080x2" is not a number. The outputs are written only once both sides have passed the range
// check.
bool ParseSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return false;
    }
    int w = 0;
    int h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) {
        return false;
    }
    constexpr int kLargest = 16384;
    if (w < 1 || h < 1 || w > kLargest || h > kLargest) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// Five characters are the minimum, so a bare ".png" without a name is refused.
bool EndsWithPng(std::string_view path) {
    if (path.size() < 5) {
        return false;
    }
    std::string_view tail = path.substr(path.size() - 4);
    return (tail[0] == '.') && (tail[1] == 'p' || tail[1] == 'P') && (tail[2] == 'n' || tail[2] == 'N') &&
           (tail[3] == 'g' || tail[3] == 'G');
}

// The result keeps ok at false and carries default options, so values parsed before the error
// never reach the caller.
AppOptionsResult Fail(std::string message) {
    AppOptionsResult result;
    result.error = std::move(message);
    return result;
}

} // namespace

AppOptionsResult ParseAppOptions(std::span<const std::string_view> arguments) {
    AppOptions options;
    bool framesGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string_view flag = arguments[i];
        std::optional<std::string_view> inlineValue;
        // Only the first equals sign splits, so "--data-dir=a=b" yields the value "a=b". Arguments
        // without the double dash are left whole, which makes "-h=1" an unknown argument.
        if (const size_t equals = flag.find('='); flag.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = flag.substr(equals + 1);
            flag = flag.substr(0, equals);
        }
        // Fetches the flag's value, inline first. Taking the next argument advances i, so the loop
        // does not read that value as a flag of its own.
        const auto value = [&](std::string_view& out) -> bool {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= arguments.size()) {
                return false;
            }
            out = arguments[++i];
            return true;
        };
        // An inline value counts even when it is empty, so "--help=" is refused too.
        const auto noValue = [&]() { return !inlineValue.has_value(); };
        std::string_view text;
        if (flag == "--help" || flag == "-h") {
            if (!noValue()) {
                return Fail("--help takes no value");
            }
            options.help = true;
        } else if (flag == "--verbose") {
            if (!noValue()) {
                return Fail("--verbose takes no value");
            }
            options.verbose = true;
        } else if (flag == "--headless") {
            if (!noValue()) {
                return Fail("--headless takes no value");
            }
            options.headless = true;
        } else if (flag == "--scene") {
            // Refusing a leading double dash makes "--scene --headless" an error instead of a
            // scene called "--headless".
            if (!value(text) || text.empty() || text.starts_with("--")) {
                return Fail("--scene needs a scene name");
            }
            options.scene = std::string(text);
        } else if (flag == "--players") {
            if (!value(text) || !ParseNumber(text, options.players) || options.players < 1 || options.players > 6) {
                return Fail("--players needs a whole number from 1 to 6");
            }
        } else if (flag == "--frames") {
            if (!value(text) || !ParseNumber(text, options.frames) || options.frames < 1) {
                return Fail("--frames needs a whole number of at least 1");
            }
            framesGiven = true;
        } else if (flag == "--screenshot") {
            if (!value(text) || !EndsWithPng(text)) {
                return Fail("--screenshot needs a file name ending in .png");
            }
            options.screenshot = std::string(text);
        } else if (flag == "--size") {
            if (!value(text) || !ParseSize(text, options.width, options.height)) {
                return Fail("--size needs WIDTHxHEIGHT in pixels, each 1..16384 (for example 1920x1080)");
            }
            options.sizeGiven = true;
        } else if (flag == "--data-dir") {
            if (!value(text) || text.empty()) {
                return Fail("--data-dir needs a folder");
            }
            options.dataDir = std::string(text);
        } else if (flag == "--seed") {
            // The target is a uint32_t, so from_chars itself refuses "-1" and 4294967296.
            if (!value(text) || !ParseNumber(text, options.seed)) {
                return Fail("--seed needs a whole number from 0 to " +
                            std::to_string(std::numeric_limits<uint32_t>::max()));
            }
            options.seedGiven = true;
        } else {
            // Quotes the original argument, because flag may have lost its inline value by now.
            return Fail("unknown argument \"" + std::string(arguments[i]) + "\"");
        }
    }
    // options.frames has a default of 60 and cannot show whether the flag was used, hence
    // framesGiven.
    if (!options.headless && (framesGiven || !options.screenshot.empty())) {
        return Fail("--frames and --screenshot need --headless");
    }
    AppOptionsResult result;
    result.ok = true;
    result.options = std::move(options);
    return result;
}

std::string AppUsage(std::string_view program) {
    std::string usage = "Usage: ";
    usage += program;
    // The defaults quoted here are typed by hand; changing frames or the size in AppOptions means
    // changing this text as well.
    usage += " [--help] [--scene NAME] [--players N] [--headless --frames N --screenshot FILE.png]\n"
             "       [--size WxH] [--data-dir DIR] [--seed N] [--autoplay] [--verbose] [--ads fill|nofill|fail]\n"
             "  --help             show this text\n"
             "  --scene NAME       scene to start (default: MainMenu, or Showcase when there is no MainMenu)\n"
             "  --players N        number of players, 1 to 6 (stored in the settings, except under --autoplay)\n"
             "  --headless         run without a window or sound, with fixed 1/60 s frames\n"
             "  --frames N         frames to run headless (default 60)\n"
             "  --screenshot FILE  write the last headless frame as a PNG\n"
             "  --size WxH         window size in pixels (default 1280x720), or the headless picture size\n"
             "                     (default 1920x1080)\n"
             "  --data-dir DIR     folder for settings and analytics (default: the user's data folder)\n"
             "  --seed N           seed of the random generator\n"
             "  --autoplay         demo mode: every seat is played by the computer through its on-screen controls,\n"
             "                     match after match of one game, and no setting is stored; headless runs print\n"
             "                     each match result as one line on standard output\n"
             "  --verbose          write diagnostic lines (scene loads, score changes) to standard error\n"
             "  --ads MODE         how the simulated ad networks answer: fill (default), nofill or fail\n";
    return usage;
}

} // namespace engine
