#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// What the command line asked of the app.
struct AppOptions {
    bool help = false;      ///< --help: print the usage and exit.
    std::string scene;      ///< --scene NAME; empty: the default start scene.
    int players = 0;        ///< --players N, 1..6; 0 when not given.
    bool headless = false;  ///< --headless: software drawing, fixed frames, no window.
    int frames = 60;        ///< --frames N (headless), >= 1.
    std::string screenshot; ///< --screenshot FILE.png (headless), written after the last frame.
    int width = 1920;       ///< --size WxH: surface (headless) or window size in pixels; the window opens at
                            ///< 1280x720 when --size is not given.
    int height = 1080;      ///< See width.
    bool sizeGiven = false; ///< True when --size was given.
    std::string dataDir;    ///< --data-dir DIR; empty: the default data folder.
    uint32_t seed = 12345;  ///< --seed N for the shared random generator.
    bool seedGiven = false; ///< True when --seed was given.
    bool verbose = false;   ///< --verbose: diagnostic log lines on standard error.
};

/// Outcome of parsing: the options, or one line saying what is wrong.
struct AppOptionsResult {
    bool ok = false;    ///< False on an unknown or malformed flag.
    std::string error;  ///< Why parsing failed.
    AppOptions options; ///< Parsed values (defaults where not given).
};

/// Parses the arguments after the program name; flags take their value as the next argument or after '='.
AppOptionsResult ParseAppOptions(std::span<const std::string_view> arguments);
/// The usage text for program.
std::string AppUsage(std::string_view program);

} // namespace engine
