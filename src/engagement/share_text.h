#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace game {

// File name used when the one given cannot be used safely.
inline constexpr std::string_view kDefaultScreenshotName = "screenshot.png";

// The share text: the greeting, then on their own lines the app's Android store link, the iOS store link (when
// appStoreId is set) and "#" with the hashtag (when set). Store values are percent-encoded inside the links.
std::string BuildShareMessage(std::string_view greeting, std::string_view packageIdentifier,
                              std::string_view appStoreId, std::string_view hashtag);

// The picture's path: cacheFolder joined with screenshotName when that is one plain file name ending in ".png"
// (".png" is added when missing); anything that could leave the folder or hide the file (separators, "..", a
// leading dot, control characters, more than 100 bytes) gives the default name instead.
std::filesystem::path ScreenshotPath(const std::filesystem::path& cacheFolder, std::string_view screenshotName);

} // namespace game
