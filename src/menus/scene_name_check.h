#pragma once

#include <string>
#include <vector>

namespace game {

/// Every scene name in the scene and prefab files under assetRoot that no scene file (scenes/<Name>.json) has: the
/// scene lists of the scene-flow components and the names their load operations get in event lists. Each problem
/// reads "file:json-pointer: no scene named ...". Unreadable files are left to the scene validator.
std::vector<std::string> UnknownSceneNames(const std::string& assetRoot);

} // namespace game
