/*
 * Checks prefab and scene files by passing their text to the loader of a temporary world and
 * gathering the problems it returns. Prefabs are searched through all subfolders and come first in
 * the list; scenes are taken from the top folder only. A file that cannot be read adds a problem,
 * and the check goes on with the next one.
 */
#include "engine/host/asset_validator.h"

#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {

// A folder that does not exist yields an empty list, so it adds no problem. The extension test is
// case-sensitive: "a.JSON" is passed over.
std::vector<std::filesystem::path> JsonFilesUnder(const std::filesystem::path& folder, bool recursive) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return files;
    }
    auto add = [&files](const std::filesystem::directory_entry& entry) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    };
    if (recursive) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
            add(entry);
        }
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            add(entry);
        }
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::vector<std::string> ValidateAssets(const Registry& registry, const std::string& assetRoot) {
    LogCapture quiet; // the returned list carries every problem; the loader's own log lines would repeat them
    World world(registry);
    world.SetAssetRoot(assetRoot);
    std::vector<std::string> problems;
    const std::filesystem::path root(assetRoot);
    auto check = [&](const std::filesystem::path& file, bool isPrefab) {
        // Labels are relative to the root with forward slashes, so reports read alike on each
        // platform.
        const std::string label = std::filesystem::relative(file, root).generic_string();
        std::string text;
        if (!ReadTextFile(file.string(), text)) {
            problems.push_back(label + ":/: cannot be read");
            return;
        }
        for (const std::string& problem : world.Loader().Validate(label, text, isPrefab)) {
            problems.push_back(problem);
        }
    };
    for (const auto& file : JsonFilesUnder(root / "prefabs", true)) {
        check(file, true);
    }
    for (const auto& file : JsonFilesUnder(root / "scenes", false)) {
        check(file, false);
    }
    return problems;
}

} // namespace engine
