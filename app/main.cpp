/*
 * Starts the desktop program: takes out the arguments it handles itself, gives the rest to the
 * engine's parser, installs the platform services and runs the game with or without a window. The
 * services go in before the settings are touched and are reset only after the run has returned.
 * Arguments that are refused end the process with code 2 before any service is installed.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app_run.h"
#include "engine/core/log.h"
#include "engine/host/app_options.h"
#include "engine/scene/registry.h"
#include "input/autoplay.h"
#include "platform/ad_free_record.h"
#include "platform/analytics.h"
#include "platform/clock.h"
#include "platform/data_dir.h"
#include "platform/services.h"
#include "platform/settings_store.h"
#include "platform/share_sheet.h"
#include "platform/simulated_ad_networks.h"
#include "platform/url_opener.h"
#include "platform/web_request.h"
#include "registration/game_registration.h"

namespace {

// adsMode is empty when no --ads argument was given; the choice is then left to ChooseAdFillMode.
void InstallDesktopServices(const std::string& dataDir, std::string_view adsMode) {
    platform::Services::Install(platform::SettingsStore::Open(dataDir));
    platform::Services::Install(platform::FileAnalytics::InDataDirectory(dataDir));
    platform::Services::Emplace<platform::SystemClock>();
    platform::Services::Emplace<platform::DesktopUrlOpener>();
    platform::Services::Emplace<platform::DesktopShareSheet>(platform::DataDirectory(dataDir) / "shared");
    platform::Services::Emplace<platform::CurlWebRequests>();
    platform::Services::Install(platform::FileAdFreeRecord::InDataDirectory(dataDir));
    platform::SimulatedAdOptions ads;
    ads.mode = platform::ChooseAdFillMode(adsMode);
    platform::Services::Emplace<platform::SimulatedAdNetworks>(ads);
}

bool autoplayGiven = false;

} // namespace

int main(int argc, char** argv) {
    // argc may be 0, and argv[0] is then a null pointer, from which a string_view must not be
    // built.
    const std::string_view program = argc > 0 ? std::string_view(argv[0]) : std::string_view("party-games");
    std::vector<std::string_view> arguments;
    std::string_view adsMode;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--autoplay") {
            app::SetAutoplay(true);
            autoplayGiven = true;
            continue;
        }
        // --ads fill|nofill|fail: how the simulated ad networks answer in this run.
        if (argument == "--ads" || argument.starts_with("--ads=")) {
            // "--ads fail" takes the next argument and moves i past it, while "--ads=fail" drops
            // the six characters of "--ads=". A bare --ads at the end gives an empty mode, which
            // goes through the same check.
            adsMode = argument == "--ads" ? (i + 1 < argc ? std::string_view(argv[++i]) : std::string_view())
                                          : argument.substr(6);
            if (!platform::ParseAdFillMode(adsMode)) {
                std::fprintf(stderr, "party-games: --ads takes fill, nofill or fail\n");
                return 2;
            }
            continue;
        }
        arguments.emplace_back(argv[i]);
    }
    const engine::AppOptionsResult parsed = engine::ParseAppOptions(arguments);
    if (!parsed.ok) {
        std::fprintf(stderr, "party-games: %s\n%s", parsed.error.c_str(), engine::AppUsage(program).c_str());
        return 2;
    }
    const engine::AppOptions& options = parsed.options;
    if (options.help) {
        std::fputs(engine::AppUsage(program).c_str(), stdout);
        return 0;
    }

    engine::Log::SetVerbose(options.verbose);
    InstallDesktopServices(options.dataDir, adsMode);
    if (autoplayGiven) {
        game::PlayOnACopyOfTheSettings();
    }
    // A count of 0 or less leaves the stored PlayerCount as it is.
    if (options.players > 0) {
        platform::Settings().SetInt("PlayerCount", options.players);
    }
    engine::Registry registry;
    game::RegisterAllComponents(registry);
    const int code = options.headless ? app::RunHeadless(registry, options) : app::RunWindowed(registry, options);
    // Both run functions destroy their world before they return, so the services outlast
    // everything in it.
    platform::Services::Reset();
    return code;
}
