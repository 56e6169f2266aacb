/*
 * Builds the text and the picture path for sharing. The message is put together from the
 * store-link builders, while the path uses the requested name only after it passes a
 * plain-file-name check and falls back to a fixed name otherwise.
 */
#include "engagement/share_text.h"

#include "engagement/store_links.h"

namespace game {

namespace {

constexpr size_t kLongestScreenshotName = 100;

bool EndsWithPng(std::string_view name) {
    if (name.size() < 4) {
        return false;
    }
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return tail == ".png";
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > kLongestScreenshotName || name.front() == '.') {
        return false;
    }
    for (const char c : name) {
        // The cast lets bytes of 0x80 and above, as in UTF-8 names, pass; as negative chars they
        // would count as control characters.
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string BuildShareMessage(std::string_view greeting, std::string_view packageIdentifier,
                              std::string_view appStoreId, std::string_view hashtag) {
    std::string message(greeting);
    message += "\nLink to Play Store(Android): ";
    message += AndroidStorePageUrl(packageIdentifier);
    if (!appStoreId.empty()) {
        message += "\nLink to App Store(iOS): ";
        message += IosStorePageUrl(appStoreId);
    }
    if (!hashtag.empty()) {
        message += "\n#";
        message += hashtag;
    }
    return message;
}

std::filesystem::path ScreenshotPath(const std::filesystem::path& cacheFolder, std::string_view screenshotName) {
    if (!IsPlainFileName(screenshotName)) {
        return cacheFolder / kDefaultScreenshotName;
    }
    std::string name(screenshotName);
    // The suffix test ignores ASCII case, so "a.PNG" stays as it is while "a.jpg" becomes
    // "a.jpg.png".
    if (!EndsWithPng(name)) {
        name += ".png";
    }
    return cacheFolder / name;
}

} // namespace game
