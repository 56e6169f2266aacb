#pragma once

#include <filesystem>

namespace platform {

/// The folder for the app's files: overrideDir when not empty, else $PARTY_DATA_DIR, else
/// ($XDG_DATA_HOME or ~/.local/share)/party-games. The folder is not created here.
std::filesystem::path DataDirectory(const std::filesystem::path& overrideDir = {});

} // namespace platform
