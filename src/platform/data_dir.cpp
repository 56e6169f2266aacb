/*
 * Chooses the app's data and cache folders by trying sources in a fixed order. Explicit settings
 * come first and a folder under the home directory last. The environment is read anew on each
 * call, so a changed variable takes effect at once.
 */
#include "platform/data_dir.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

// An empty variable counts as unset, so it cannot turn into an empty path.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

std::filesystem::path HomeDirectory() {
    if (const char* home = NonEmptyEnv("HOME")) {
        return home;
    }
    // Without HOME the user database is asked, and the current folder is the last resort.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : current;
}

} // namespace

std::filesystem::path DataDirectory(const std::filesystem::path& overrideDir) {
    if (!overrideDir.empty()) {
        return overrideDir;
    }
    if (const char* dir = NonEmptyEnv("PARTY_DATA_DIR")) {
        return dir;
    }
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "party-games";
    }
    return HomeDirectory() / ".local" / "share" / "party-games";
}

std::filesystem::path CacheDirectory() {
    if (const char* dir = NonEmptyEnv("PARTY_CACHE_DIR")) {
        return dir;
    }
    if (const char* xdg = NonEmptyEnv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "party-games";
    }
    return HomeDirectory() / ".cache" / "party-games";
}

} // namespace platform
