#pragma once

#include <filesystem>

namespace platform {

/// The folder for the app's files: overrideDir when not empty, else $PARTY_DATA_DIR, else
/// ($XDG_DATA_HOME or ~/.local/share)/party-games. The folder is not created here.
std::filesystem::path DataDirectory(const std::filesystem::path& overrideDir = {});

/// The folder for files the app may lose (temporary pictures): $PARTY_CACHE_DIR when set, else
/// ($XDG_CACHE_HOME or ~/.cache)/party-games. The folder is not created here.
std::filesystem::path CacheDirectory();

} // namespace platform
