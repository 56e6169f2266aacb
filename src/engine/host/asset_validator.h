#pragma once

#include <string>
#include <vector>

namespace engine {

class Registry;

/// Loads every scene (scenes/*.json) and prefab (prefabs/**/*.json) under assetRoot without running any hook and
/// returns every problem as "file:json-pointer: message"; empty when all data is sound.
std::vector<std::string> ValidateAssets(const Registry& registry, const std::string& assetRoot);

} // namespace engine
